#pragma once
// The line part of the connection doctor: opens a port, tries the identity handshake of a read
// (nothing is ever written to a radio) under each DTR/RTS setting, and tells an answering radio
// from an echoing cable, noise and silence.

#include "DoctorFinding.h"
#include "LineSetting.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace kx5n {

class ISerialTransport;
class TLanguage;

struct LineCheckResult {
    bool RadioAnswered = false; // a radio of a known model answered, and a read can work
    LineSetting Setting;        // the setting the radio answered under, when it did
    // Only this setting made the radio answer: the one the port opens with was tried and failed.
    bool OnlyWithSetting = false;
    bool Echo = false; // the cable sends back what it is sent
    QString ModelCode;
    quint8 BandCode = 0;
};

class LineCheck : public QObject {
    Q_OBJECT
public:
    using TransportFactory = std::function<std::unique_ptr<ISerialTransport>()>;

    // port as the port dialog and the tool take it (PortDevice); findings name it as given.
    LineCheck(const QString& port, const TLanguage& messages, QObject* parent = nullptr);
    ~LineCheck() override;

    // The setting tried first: the one kept with the port. Default: both lines high.
    void SetFirstSetting(const LineSetting& setting) { first_ = setting; }
    // Tests: where each opening's transport comes from, instead of a serial port.
    void UseTransports(TransportFactory factory) { factory_ = std::move(factory); }

    // Starts the check on the event loop; Found comes for each fact, then Finished once.
    void Start();
    QString Port() const { return port_; }
    bool Busy() const { return running_; }

    // The settings in the order they are tried, first the given one.
    static QList<LineSetting> TrialOrder(const LineSetting& first);

signals:
    void Found(const kx5n::DoctorFinding& finding);
    void Finished(const kx5n::LineCheckResult& result);

private:
    struct Trial;
    void RunTrial();
    void Received(const QByteArray& bytes);
    void Apply(const QByteArray& write, bool startTimer, bool done);
    void CloseWhenDrained();
    void TrialDone();
    void Conclude();
    void Report(FindingKind kind, const QString& cause, const QString& remedy = {});
    void Finish();

    QString port_;
    const TLanguage& messages_;
    LineSetting first_;
    TransportFactory factory_;
    QList<LineSetting> order_;
    int next_ = 0;
    bool linesFixed_ = false;
    bool running_ = false;
    std::unique_ptr<Trial> trial_;
    QTimer* timer_;
    QTimer* pause_;
    QTimer* drain_;
    int drainPolls_ = 0;
    QList<LineSetting> failed_; // settings tried under which no radio answered
    QByteArray noise_;          // the first bytes of noise heard under any setting
    LineCheckResult result_;
};

} // namespace kx5n
