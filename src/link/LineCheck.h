#pragma once
// The line part of the connection doctor: opens a port, tries the identity handshake of a read
// (nothing is ever written to a radio) under each DTR/RTS setting, and tells an answering radio
// from an echoing cable, noise and silence.

#include "DoctorFinding.h"

#include <QObject>
#include <QString>

namespace kx5n {

class TLanguage;

// The modem lines a cable may need to power its level converter.
struct LineSetting {
    bool Dtr = true;
    bool Rts = true;
    friend bool operator==(const LineSetting&, const LineSetting&) = default;
};

struct LineCheckResult {
    bool RadioAnswered = false;
    LineSetting Setting; // the setting the radio answered under, when it did
};

class LineCheck : public QObject {
    Q_OBJECT
public:
    LineCheck(const QString& device, const TLanguage& messages, QObject* parent = nullptr);

    // Starts the check on the event loop; Finding comes for each fact, then Finished once.
    void Start();

signals:
    void Found(const kx5n::DoctorFinding& finding);
    void Finished(const kx5n::LineCheckResult& result);

private:
    QString device_;
    const TLanguage& messages_;
};

} // namespace kx5n
