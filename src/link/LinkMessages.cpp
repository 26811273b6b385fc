#include "LinkMessages.h"

#include "MessageText.h"
#include "PortOpenError.h"
#include "SystemDoctor.h"
#include "TLanguage.h"

#include <QProcessEnvironment>

#include <utility>

namespace kx5n {

namespace {

// Of a wrong answer, the details show no more than the leading bytes: the rest of a long one
// would only hide what it began with.
constexpr int kAnswerShownBytes = 4;
// The address of a block in hexadecimal, as the memory map writes it.
constexpr int kAddressDigits = 3;

QString StepText(const TLanguage& language, const CloneStep& step) {
    switch (step.Phase) {
    case ClonePhase::Handshake:
        return language.LinkHandshake;
    case ClonePhase::Identity:
        return language.LinkIdentity;
    case ClonePhase::Block:
    case ClonePhase::SerialRead:
        return language.LinkBlock.arg(
            QString::number(step.Block),
            QString::number(step.Address(), 16).toUpper().rightJustified(kAddressDigits, u'0'));
    case ClonePhase::None:
        break;
    }
    return {};
}

// Where a fault on the line met the exchange and what came instead of the answer.
QString LineDetails(const TLanguage& language, const CloneOutcome& outcome) {
    const QString where = StepText(language, outcome.Where);
    switch (outcome.What) {
    case CloneOutcome::Kind::NoAnswer:
        return language.LinkNoAnswer.arg(where);
    case CloneOutcome::Kind::ShortAnswer:
        return language.LinkShortAnswer.arg(where, QString::number(outcome.Seen),
                                            QString::number(outcome.Expected));
    case CloneOutcome::Kind::WrongAnswer:
        return language.LinkWrongAnswer.arg(
            where,
            QString::fromLatin1(outcome.Answer.left(kAnswerShownBytes).toHex(' ').toUpper()));
    case CloneOutcome::Kind::LineFault:
        return language.LinkLineFault.arg(where);
    case CloneOutcome::Kind::LineLost:
        // Lost before a step could begin: nothing to say beyond the message.
        return where.isEmpty() ? QString() : language.LinkLineLost.arg(where);
    case CloneOutcome::Kind::ReadCompleted:
    case CloneOutcome::Kind::ReadDamaged:
    case CloneOutcome::Kind::WriteCompleted:
    case CloneOutcome::Kind::WrongModel:
    case CloneOutcome::Kind::PortRefused:
    case CloneOutcome::Kind::PortClosed:
        break;
    }
    return {};
}

// Who holds a port that was refused as in use, looked up when the message is worded, right after
// the refusal: the outcome carries no more than the operating system said.
QList<PortHolder> HoldersNow(PortFault fault, const QString& device) {
    if (fault != PortFault::InUse || device.isEmpty()) {
        return {};
    }
    return PortHolders(SystemRoot(QProcessEnvironment::systemEnvironment()), device);
}

} // namespace

QString LinkMessageText(const TLanguage& language, const QString& key) {
    const std::pair<const char*, const QString*> table[] = {
        {"LPortError", &language.LPortError},     {"ComError", &language.ComError},
        {"ModError", &language.ModError},         {"FrqError", &language.FrqError},
        {"Modforce", &language.Modforce},         {"ReadOk", &language.ReadOk},
        {"ReadDamaged", &language.ReadDamaged},   {"WriteOk", &language.WriteOk},
        {"SerialUnread", &language.SerialUnread},
    };
    for (const auto& [name, text] : table) {
        if (key == QLatin1String(name)) {
            return *text;
        }
    }
    return key;
}

QString LinkMessageKey(const CloneOutcome& outcome) {
    switch (outcome.What) {
    case CloneOutcome::Kind::ReadCompleted:
        return QStringLiteral("ReadOk");
    case CloneOutcome::Kind::ReadDamaged:
        return QStringLiteral("ReadDamaged");
    case CloneOutcome::Kind::WriteCompleted:
        return QStringLiteral("WriteOk");
    case CloneOutcome::Kind::WrongModel:
        return QStringLiteral("ModError");
    case CloneOutcome::Kind::PortRefused:
        return PortFaultKey(outcome.Port.Fault);
    case CloneOutcome::Kind::PortClosed:
        return QStringLiteral("LPortError");
    case CloneOutcome::Kind::NoAnswer:
    case CloneOutcome::Kind::ShortAnswer:
    case CloneOutcome::Kind::WrongAnswer:
    case CloneOutcome::Kind::LineFault:
    case CloneOutcome::Kind::LineLost:
        break;
    }
    // A radio whose serial number could not be read has had nothing written: that is what the
    // user must learn, more than that the line failed.
    return outcome.Where.Phase == ClonePhase::SerialRead ? QStringLiteral("SerialUnread")
                                                         : QStringLiteral("ComError");
}

QString LinkMessageKey(CloneMismatch mismatch) {
    return mismatch == CloneMismatch::Model ? QStringLiteral("ModError")
                                            : QStringLiteral("FrqError");
}

LinkNotice LinkOutcomeNotice(const TLanguage& language, const CloneOutcome& outcome) {
    if (outcome.What == CloneOutcome::Kind::PortRefused) {
        const PortOpenError& port = outcome.Port;
        const QString text =
            PortOpenFailureText(language, port.Fault, outcome.Device, port.Reason, outcome.Group,
                                HoldersNow(port.Fault, outcome.Device));
        // The plain message names no reason: the system's words follow as details.
        return {text, port.Fault == PortFault::Other ? port.Reason : QString()};
    }
    const QString text = LinkMessageText(language, LinkMessageKey(outcome));
    return {text, outcome.OnTheLine() ? LineDetails(language, outcome) : QString()};
}

LinkQuestion LinkForceQuestion(const TLanguage& language, CloneMismatch mismatch) {
    const QString text = LinkMessageText(language, LinkMessageKey(mismatch));
    return {text, JoinSentences(text, language.Modforce)};
}

QString LinkLogText(const TLanguage& language, const CloneOutcome& outcome) {
    const LinkNotice notice = LinkOutcomeNotice(language, outcome);
    // A refusal told in one text names the port and the cure there: the log keeps that text.
    const bool toldWhole =
        outcome.What == CloneOutcome::Kind::PortRefused && outcome.Port.Fault != PortFault::Other;
    const QString said = toldWhole ? notice.Text : notice.Details;
    const QString key = LinkMessageKey(outcome);
    return said.isEmpty() ? QStringLiteral("message %1").arg(key)
                          : QStringLiteral("message %1: %2").arg(key, said);
}

} // namespace kx5n
