#pragma once
// The "Set Com Port" window: the user picks the serial port the radio cable sits on.

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

namespace kx5n {

class TfSetPort : public QDialog {
    Q_OBJECT
public:
    explicit TfSetPort(QWidget* parent = nullptr);

    // Tests replace the port probe: the names it returns are the ports that exist. An empty
    // function restores the real probe.
    using PortProbe = std::function<QStringList()>;
    static void SetPortProbe(PortProbe probe);
};

} // namespace kx5n
