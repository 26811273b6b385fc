#include "LineCheck.h"

#include <QTimer>

namespace kx5n {

LineCheck::LineCheck(const QString& device, const TLanguage& messages, QObject* parent)
    : QObject(parent), device_(device), messages_(messages) {}

void LineCheck::Start() {
    QTimer::singleShot(0, this, [this] { emit Finished(LineCheckResult{}); });
}

} // namespace kx5n
