/*
 * Replaces Qt's message handler so that only critical and fatal messages reach standard error,
 * formatted as Qt's default handler would format them.
 */
#include "QtMessages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace kx5n {

namespace {

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) {
        return;
    }
    // Formatted as Qt's own handler would (QT_MESSAGE_PATTERN included).
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    std::fflush(stderr);
}

} // namespace

void FilterQtMessages() {
    // qEnvironmentVariableIntValue gives 0 for an unset or non-numeric variable, so only a nonzero
    // number keeps Qt's own handler.
    if (qEnvironmentVariableIntValue(kQtMessagesVariable) != 0) {
        return;
    }
    qInstallMessageHandler(Filter);
}

} // namespace kx5n
