#pragma once
// The "Communication Port" window: the user picks the serial port the radio cable sits on.
// Ok stores the choice in gAll.PortName; Cancel leaves it as it was.

#include "common/TFormDialog.h"

#include <QList>
#include <QStringList>

#include <functional>

class QGroupBox;
class QLabel;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kx5n {

class TfSetPort : public TFormDialog {
    Q_OBJECT
public:
    explicit TfSetPort(QWidget* parent = nullptr);
    ~TfSetPort() override;

    // Numbered: twenty buttons "COM1" to "COM20" in four columns of five, enabled by the probe
    // (Windows, where every port has such a name). Listed: one button per port the probe finds,
    // plus an edit for a device path the probe cannot list (pseudo-terminals, udev links).
    enum class Layout { Numbered, Listed };
    static Layout PlatformLayout();

    // Test seams. An empty probe restores ListSerialPorts; the layout is read when a window is
    // made, so set it before constructing one. ResetSeams restores both.
    using PortProbe = std::function<QStringList()>;
    static void SetPortProbe(PortProbe probe);
    static void SetLayout(Layout layout);
    static void ResetSeams();

    // The buttons in order (cxPort1 first) and the device edit (null in the numbered layout),
    // for the window's callers and tests.
    QList<QRadioButton*> PortButtons() const { return ports_; }
    QLineEdit* PathEdit() const { return edPath_; }

protected:
    void FormShow() override;

private:
    void FillNumbered(const QStringList& found);
    void FillListed(const QStringList& found);
    QRadioButton* AddPortButton(const QString& caption, int index);
    void btnOKClick();
    void btnCancelClick();

    Layout layout_;
    QGroupBox* cxPort_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QLabel* lbName_ = nullptr;
    QComboBox* cbCom_ = nullptr;
    QLabel* lbPath_ = nullptr;
    QLineEdit* edPath_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QList<QRadioButton*> ports_;
    QStringList portNames_; // the PortName each button stands for
};

// A PortName as the dialog compares and stores it: "com3" and "COM3" are one port (the
// settings file may hold either); any other name, a device name or path, is kept as it is.
QString CanonicalPortName(const QString& name);

// The number of a "COMn" name read from its characters 4 to 6 (1-based), or 0 when those are
// not a number.
int PortNumber(const QString& name);

} // namespace kx5n
