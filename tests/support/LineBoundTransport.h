#pragma once
// A serial port with a radio behind a cable that works only under one setting of DTR and RTS, as
// a cable does that draws its converter's power from those lines. A pseudo-terminal has no modem
// lines, so this is how the search for the setting, and its use by read and write, are tested.
// Link the radio link library and the simulated radio's library to use it.

#include "RadioResponder.h"
#include "SerialTransport.h"

#include <QList>
#include <QMetaObject>

#include <functional>
#include <memory>

namespace kx5n::test {

// What every opening of the port shares: the radio and what the program did to the lines.
struct LineBoundRadio {
    LineSetting Needed;             // the one setting under which the cable carries bytes
    bool Present = true;            // a radio is on the cable at all
    RadioMemory Memory{};           // the radio's memory
    RadioSimFaults Faults;          // of the radio behind the cable
    QList<LineSetting> SetSettings; // every setting the program asked for, in order
    int Openings = 0;
};

class LineBoundTransport : public ISerialTransport {
public:
    explicit LineBoundTransport(std::shared_ptr<LineBoundRadio> radio)
        : radio_(std::move(radio)), responder_(radio_->Memory, radio_->Faults) {}

    bool Open(const QString&, PortOpenError*) override {
        ++radio_->Openings;
        open_ = true;
        lines_ = LineSetting{}; // a port opens with both lines high
        return true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void Clear() override { pending_.clear(); }
    bool SetLines(const LineSetting& setting) override {
        radio_->SetSettings.append(setting);
        lines_ = setting;
        return true;
    }
    bool Write(const QByteArray& bytes) override {
        if (!open_) {
            return false;
        }
        if (lines_ != radio_->Needed || !radio_->Present) {
            return true; // the cable's converter has no power: the bytes go nowhere
        }
        QByteArray answer;
        for (const char byte : bytes) {
            answer += responder_.Feed(quint8(byte)).Answer;
        }
        if (!answer.isEmpty()) {
            // As a port does: the answer arrives on a later turn of the event loop.
            QMetaObject::invokeMethod(
                this,
                [this, answer] {
                    if (open_) {
                        pending_ += answer;
                        emit ReadyRead();
                    }
                },
                Qt::QueuedConnection);
        }
        return true;
    }
    QByteArray ReadAll() override { return std::exchange(pending_, QByteArray()); }
    bool OutputDrained() override { return true; }

    // A factory for the line check and the hosts: a fresh opening over the same radio.
    static std::function<std::unique_ptr<ISerialTransport>()>
    Factory(std::shared_ptr<LineBoundRadio> radio) {
        return [radio] { return std::make_unique<LineBoundTransport>(radio); };
    }

private:
    std::shared_ptr<LineBoundRadio> radio_;
    RadioResponder responder_;
    bool open_ = false;
    LineSetting lines_;
    QByteArray pending_;
};

} // namespace kx5n::test
