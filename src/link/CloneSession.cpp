#include "CloneSession.h"

#include "CloneEngine.h"
#include "SerialTransport.h"

namespace kx5n {

CloneSession::CloneSession(CloneDirection direction, QObject* parent)
    : CloneSession(direction, std::make_unique<QSerialTransport>(), parent) {}

CloneSession::CloneSession(CloneDirection direction, std::unique_ptr<ISerialTransport> transport,
                           QObject* parent)
    : QObject(parent), direction_(direction), transport_(std::move(transport)),
      engine_(std::make_unique<CloneEngine>(direction)) {}

CloneSession::~CloneSession() = default;

bool CloneSession::OpenPort(const QString&) {
    return false;
}
void CloneSession::Start() {}
void CloneSession::Cancel() {}
void CloneSession::ClosePort() {}
bool CloneSession::IsOpen() const {
    return transport_->IsOpen();
}
bool CloneSession::Success() const {
    return engine_->Success();
}
bool CloneSession::Busy() const {
    return false;
}
void CloneSession::AnswerForce(bool) {}
QByteArray CloneSession::SentImage() const {
    return {};
}
QByteArray CloneSession::ReceivedImage() const {
    return {};
}
void CloneSession::Run() {}

} // namespace kx5n
