#pragma once
// Finding which port the radio's cable is on: the handshake of a read, up to the radio's
// identity, sent to several ports at once, each opened, asked and closed again within the read's
// own time limits. Nothing is written to a radio: after the identity the exchange is ended with
// the end marker, as a read ends one whose model it does not know.
//
// IdentityProbe is the exchange with one port as a state machine that owns no port and no
// clock; RadioFinder runs one for every port on the event loop and reports them all together.

#include "LineSetting.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace kx5n {

class ISerialTransport;

enum class ProbeVerdict {
    Pending,  // still asking
    Radio,    // a radio of a known model answered: ModelCode and BandCode
    Unknown,  // something answered the handshake but its identity names no known model
    Garbage,  // bytes came, but not the handshake's answer or not a whole identity
    NoAnswer, // nothing came within the time limit
    Busy,     // another program holds the port
    Refused,  // the port could not be opened (missing, no permission, ...): Reason says why
};

struct ProbeResult {
    QString Port; // as it was given
    ProbeVerdict Verdict = ProbeVerdict::Pending;
    QString ModelCode;
    quint8 BandCode = 0;
    QString Reason; // for Refused, Busy and Unknown
};

// One port's handshake. Start, then feed it bytes and timer expiries; every call returns what
// to do next.
class IdentityProbe {
public:
    struct Step {
        QByteArray Write;        // bytes to send now (empty: none)
        bool StartTimer = false; // (re)start the answer timer, TimerMs
        bool Done = false;       // the verdict is in: close the port once Write has left
    };
    // The time the read allows the radio for each answer.
    static int TimerMs();

    Step Start();
    Step Received(const QByteArray& bytes);
    Step TimerExpired();

    ProbeVerdict Verdict() const { return verdict_; }
    QString ModelCode() const { return modelCode_; }
    quint8 BandCode() const { return bandCode_; }

private:
    enum class Phase { Idle, Handshake, Identity, Done };
    Step Finish(ProbeVerdict verdict, bool sendEnd);

    Phase phase_ = Phase::Idle;
    QByteArray buffer_;
    bool heardAnything_ = false;
    ProbeVerdict verdict_ = ProbeVerdict::Pending;
    QString modelCode_;
    quint8 bandCode_ = 0;
};

// Runs IdentityProbe on every port at once. Finished comes once, when every port has its
// verdict and is closed again.
class RadioFinder : public QObject {
    Q_OBJECT
public:
    explicit RadioFinder(QObject* parent = nullptr);
    ~RadioFinder() override;

    // ports are port names as the port dialog and the tool take them (PortDevice).
    void Find(const QStringList& ports);
    bool Busy() const;
    QList<ProbeResult> Results() const;

    // The DTR and RTS that port (as Find takes it) is opened with: the setting kept with the
    // program's port. Every other port keeps its lines as it opens them.
    void SetLines(const QString& port, const LineSetting& setting);

    // Tests: transports to use for the next ports, in order, instead of serial ports.
    void UseTransports(std::vector<std::unique_ptr<ISerialTransport>> transports);

signals:
    void Finished(const QList<ProbeResult>& results);

private:
    struct Probe;
    void Apply(Probe& probe, const IdentityProbe::Step& step);
    void CloseWhenDrained(Probe& probe);
    void Done(Probe& probe);

    std::vector<std::unique_ptr<Probe>> probes_;
    std::vector<std::unique_ptr<ISerialTransport>> injected_;
    int open_ = 0;
    QString linesPort_;
    LineSetting lines_;
};

// The band of a radio's answer as the band table names it ("134 - 174MHz").
QString ProbeBandText(const ProbeResult& result);

// One line per result, as the tool prints it: "PORT: radio 5N56, band code 0xF2 (134 - 174MHz)",
// "PORT: no answer", ...
QString ProbeResultText(const ProbeResult& result);

} // namespace kx5n
