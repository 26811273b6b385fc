/*
 * Words every file failure alike, as "Cannot VERB WHAT 'PATH': REASON", and gives the system's
 * text for an errno value.
 */
#include "Errors.h"

#include <cstring>

namespace kx5n {

void ThrowFileError(const QString& verb, const QString& what, const QString& path,
                    const QString& reason) {
    throw FileError(QStringLiteral("Cannot %1 %2 '%3': %4").arg(verb, what, path, reason));
}

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace kx5n
