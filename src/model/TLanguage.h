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
    // The port refused to open: %1 is the port, %2 the operating system's reason, %3 the group
    // that owns the port. PortDenied for a user without permission, PortInUse for a port that
    // another program holds.
    QString PortDenied = QStringLiteral(
        "Cannot open the port %1: %2. Your user account has no permission to use it: add it to "
        "the group \"%3\", which owns the port (sudo usermod -aG %3 $USER), then log out and log "
        "in again.");
    QString PortInUse = QStringLiteral(
        "Cannot open the port %1: another program is using it. Close that program and try again.");
    // After ReadOk, when the identity in the image read differs from the one the radio sent.
    QString ReadDamaged = QStringLiteral(
        "The data read may be damaged: the model information in it does not match the radio. "
        "Please read again.");
    // A write that keeps the radio's own serial number could not read it: nothing was written.
    QString SerialUnread = QStringLiteral(
        "The radio's own serial number could not be read: nothing was written to this radio.");
    // The details of a failed exchange: what went wrong (%1 is LinkHandshake, LinkIdentity or
    // LinkBlock). LinkShortAnswer: %2 bytes came of %3; LinkWrongAnswer: %2 is what came, in hex.
    QString LinkNoAnswer = QStringLiteral("No answer to %1.");
    QString LinkShortAnswer = QStringLiteral("Incomplete answer to %1: %2 of %3 bytes.");
    QString LinkWrongAnswer = QStringLiteral("Wrong answer to %1: %2 in place of 06.");
    QString LinkLineFault = QStringLiteral("Line fault during %1.");
    QString LinkLineLost = QStringLiteral("The line went away during %1.");
    QString LinkHandshake = QStringLiteral("the handshake");
    QString LinkIdentity = QStringLiteral("the identity");
    // %1 is the block's number, %2 its address in hex.
    QString LinkBlock = QStringLiteral("block %1 (address 0x%2)");
    // A typed tone that the tone list does not hold: the channel keeps the tone it had.
    QString ToneMissing =
        QStringLiteral("The tone is not in the tone list; the channel keeps its tone.");
    // Heads the lines of pasted values that were clamped into the band, cut or left out.
    QString PasteChanged =
        QStringLiteral("Some pasted values were changed or left out (typed \u2192 stored):");
    // Pasted rows beyond the last channel; %1 is their number.
    QString PasteDropped = QStringLiteral("Rows beyond the last channel were left out: %1.");
    // Channel CSV import report: a row of the file (the header is row 1) and what happened to it.
    QString CsvRow = QStringLiteral("Row %1: %2");
    QString CsvRowChannel = QStringLiteral("Row %1, channel %2: %3");
    QString CsvBadLocation =
        QStringLiteral("skipped, Location \"%1\" is not a channel number from 1 to %2.");
    QString CsvTwice = QStringLiteral("skipped, row %1 already wrote this channel.");
    QString CsvNoChannel = QStringLiteral("skipped, no channel left after channel %1.");
    QString CsvEmpty = QStringLiteral("skipped, %1 is empty.");
    QString CsvNotNumber = QStringLiteral("skipped, %1 \"%2\" is not a number.");
    QString CsvRxOutside =
        QStringLiteral("skipped, the frequency %1 MHz lies outside the band %2.");
    QString CsvTxOutside =
        QStringLiteral("skipped, the transmit frequency %1 MHz lies outside the band %2.");
    QString CsvBadOffset =
        QStringLiteral("skipped, Offset \"%1\" is not a number of MHz from 0 to %2.");
    QString CsvOffsetTooLarge =
        QStringLiteral("skipped, the offset %1 MHz is more than a channel holds (%2 MHz).");
    QString CsvUnknownValue = QStringLiteral("skipped, %1 \"%2\" is not one of %3.");
    QString CsvToneNone = QStringLiteral("%1 \"%2\" is not a tone the radio has: stored as None.");
    QString CsvRxRounded = QStringLiteral("the frequency %1 MHz is stored as %2 MHz.");
    QString CsvTxRounded = QStringLiteral("the transmit frequency %1 MHz is stored as %2 MHz.");
    QString CsvNameChanged =
        QStringLiteral("Name \"%1\" is stored as \"%2\" (upper case, at most 6 "
                       "characters, a blank for each character the radio cannot show).");
    // Channel CSV import: the file cannot be read as channels.
    QString CsvNoColumn = QStringLiteral("The CSV file has no %1 column.");
    QString CsvNoHeader = QStringLiteral("The CSV file holds no header row.");
    QString CsvOpenQuote =
        QStringLiteral("The CSV file ends inside a quoted field that begins in row %1.");
    QString CsvNotUtf8 = QStringLiteral("The CSV file is not UTF-8 text.");
    // Channel CSV import: the question before importing, and the summary after it.
    QString CsvClearOthers = QStringLiteral("Clear the channels that the file does not hold?");
    QString CsvImported = QStringLiteral("Channels imported from %2: %1.");
    QString CsvCleared = QStringLiteral("Channels cleared: %1.");
    // Read From Radio: the read succeeded, its backup copy did not (the reason as details).
    QString BackupFailed =
        QStringLiteral("The data was read, but no backup copy of it could be saved.");
    // Verify after writing: the radio read back holds what was sent.
    QString VerifyOk = QStringLiteral("Verified: the radio holds what was sent.");
    // Verify after writing: %1 lists the differing blocks.
    QString VerifyFailed =
        QStringLiteral("The radio does not hold what was sent. Blocks that differ: %1");
    // Verify after writing: the read-back failed (after its own message).
    QString VerifyNotDone =
        QStringLiteral("The radio could not be read back: the write is not verified.");
    // Compare With File: above the differences; %1 is the file.
    QString CompareHeader = QStringLiteral("A is the current configuration, B the file %1.");
    // Compare With File: nothing differs.
    QString CompareEqual = QStringLiteral("The configuration and the file are the same.");
};

} // namespace kx5n
