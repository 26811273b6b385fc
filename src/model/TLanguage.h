#pragma once
// The message table: the user messages of the current language, each with its English default.

#include <QString>

namespace kx5n {

class TLanguage {
public:
    QString Confirmation = QStringLiteral("Confirmation");
    QString ExitProgram = QStringLiteral("Do you wish to exit program?");
    QString SaveProgram = QStringLiteral("Do you wish to save the changes?");
    QString Channel = QStringLiteral("Channel");
    QString Info = QStringLiteral(" Information");
    QString OutRange = QStringLiteral("Frequecy is Out of range.");
    QString Caution = QStringLiteral("Caution");
    QString FileExists = QStringLiteral("The File is exists,replace it?");
    QString ComError =
        QStringLiteral("Please check all connections and communication port settings.");
    QString ModError = QStringLiteral("Model Type Wrong.");
    QString FrqError = QStringLiteral("Frequency Wrong.");
    QString ClearData = QStringLiteral("Do you wish to Clear Data?");
    QString Modforce = QStringLiteral("Do you wish to Force write data?");
    QString ErrRange = QStringLiteral("The frequecy number come amiss!");
    QString ReadOk = QStringLiteral("Reading Completed.");
    QString WriteOk = QStringLiteral("Writing Completed.");
    QString LPortError = QStringLiteral("Cannot Open Commcmication Port.");
    // After ReadOk, when the identity in the image read differs from the one the radio sent.
    QString ReadDamaged = QStringLiteral(
        "The data read may be damaged: the model information in it does not match the radio. "
        "Please read again.");
    // A typed tone that the tone list does not hold: the channel keeps the tone it had.
    QString ToneMissing =
        QStringLiteral("The tone is not in the tone list; the channel keeps its tone.");
    // Heads the lines of pasted values that were clamped into the band, cut or left out.
    QString PasteChanged =
        QStringLiteral("Some pasted values were changed or left out (typed \u2192 stored):");
    // Pasted rows beyond the last channel; %1 is their number.
    QString PasteDropped = QStringLiteral("Rows beyond the last channel were left out: %1.");
};

} // namespace kx5n
