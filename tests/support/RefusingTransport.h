#pragma once
// A serial port that refuses to open the way the operating system refuses a device, for the
// refusals a test cannot stage on its own machine (a user without permission: tests may well
// run with every permission). Link the radio link library to use it.

#include "SerialTransport.h"

#include <utility>

namespace kx5n::test {

class RefusingTransport : public ISerialTransport {
public:
    explicit RefusingTransport(PortOpenError error) : error_(std::move(error)) {}

    bool Open(const QString&, PortOpenError* error) override {
        if (error != nullptr)
            *error = error_;
        return false;
    }
    void Close() override {}
    bool IsOpen() const override { return false; }
    void Clear() override {}
    bool Write(const QByteArray&) override { return false; }
    QByteArray ReadAll() override { return {}; }
    bool OutputDrained() override { return true; }

private:
    PortOpenError error_;
};

} // namespace kx5n::test
