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
    QString OutRange = QStringLiteral("Frequency is Out of range.");
    QString Caution = QStringLiteral("Caution");
    QString FileExists = QStringLiteral("The file exists. Replace it?");
    QString ComError =
        QStringLiteral("Please check all connections and communication port settings.");
    QString ModError = QStringLiteral("Model Type Wrong.");
    // A file that was chosen or named is not one that can be read: %1 is the file. InputPipe
    // where only a regular file is taken (the windows), InputNoWriter where a pipe is taken but
    // no program has opened it for writing. InputTooLarge: %2 is the largest size read.
    QString InputFolder = QStringLiteral("'%1' is a folder, not a file.");
    QString InputPipe = QStringLiteral("'%1' is a named pipe, not a file.");
    QString InputNoWriter = QStringLiteral("'%1' is a named pipe that no program writes to.");
    QString InputDevice = QStringLiteral("'%1' is a device, not a file.");
    QString InputSocket = QStringLiteral("'%1' is a socket, not a file.");
    QString InputTooLarge = QStringLiteral("'%1' is larger than %2 and is not read.");
    // A command ran out of memory and was abandoned; nothing was changed.
    QString OutOfMemory = QStringLiteral("There is not enough memory to finish the command.");
    QString FrqError = QStringLiteral("Frequency Wrong.");
    QString ClearData = QStringLiteral("Do you wish to Clear Data?");
    QString Modforce = QStringLiteral("Do you wish to Force write data?");
    QString ErrRange = QStringLiteral("The frequency number is amiss!");
    QString ReadOk = QStringLiteral("Reading Completed.");
    QString WriteOk = QStringLiteral("Writing Completed.");
    QString LPortError = QStringLiteral("Cannot Open Communication Port.");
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
    // The modem lines of a port: %1 is LineHigh or LineLow for DTR, %2 for RTS.
    QString LineSettingText = QStringLiteral("DTR %1, RTS %2");
    QString LineHigh = QStringLiteral("high");
    QString LineLow = QStringLiteral("low");
    // The connection doctor's line check of a port. DoctorRadio: %1 the model, %2 the band, %3
    // the line setting. DoctorRadioLines: %1 the setting that works, %2 the one the port opens
    // with. DoctorNoise: %1 the first bytes, in hex. DoctorSilence: %1 the settings tried.
    // DoctorUnknown: %1 the model code that came. DoctorLost: %1 the system's reason.
    QString DoctorRadio = QStringLiteral("A radio answers the handshake of a read: model %1, "
                                         "band %2, with %3.");
    QString DoctorRadioLines = QStringLiteral(
        "The radio answers only with %1; with the lines as the port opens them (%2) it is silent: "
        "the cable draws its power from these lines.");
    QString DoctorLinesKept = QStringLiteral(
        "This setting is now kept with the port: read, write and Find Radio use it.");
    QString DoctorLinesNotKept =
        QStringLiteral("This port is not the program's port, so the setting is not kept.");
    QString DoctorLinesKeepHow = QStringLiteral(
        "Choose this port in Setup > Communication Port, set DTR and RTS there as above (or click "
        "Diagnose there) and click OK.");
    QString DoctorEcho =
        QStringLiteral("The cable echoes: every byte sent comes straight back to the computer.");
    QString DoctorEchoRadio =
        QStringLiteral("A radio answers behind the echo, but a read cannot work through it.");
    QString DoctorEchoRemedy = QStringLiteral(
        "Use a programming cable made for this radio, with separate send and receive lines; a "
        "cable that joins them (made for other radios) cannot be used.");
    QString DoctorNoise = QStringLiteral(
        "Bytes come that are neither an echo nor a radio's answer (%1): noise on the line.");
    QString DoctorNoiseRemedy = QStringLiteral(
        "Push the plug fully into the radio's socket, switch the radio on, and check that the "
        "cable is made for this radio and that nothing else is connected to the port.");
    QString DoctorSilence = QStringLiteral("Nothing answers the handshake (tried: %1).");
    QString DoctorSilenceRemedy = QStringLiteral(
        "Switch the radio on, push the plug fully into its socket, and check that this is the "
        "cable's port: it should disappear from the list when the cable is unplugged.");
    QString DoctorUnknown = QStringLiteral(
        "Something answers the handshake, but its identity names no known model (%1).");
    QString DoctorUnknownRemedy =
        QStringLiteral("Check that the radio is one of the models in Setup > Model Information.");
    QString DoctorLinesFixed = QStringLiteral(
        "The port's DTR and RTS lines cannot be set (a pseudo-terminal or a driver without "
        "them): only the lines as the port opens them were tried.");
    QString DoctorLost = QStringLiteral("The port went away during the check: %1.");
    QString DoctorLostRemedy =
        QStringLiteral("Plug the cable in firmly again, then run the check once more.");
    QString DoctorOpenRemedy = QStringLiteral(
        "Check the port's name; a USB cable's port exists only while the cable is plugged in.");
    QString DoctorNoPorts = QStringLiteral("No serial port was found.");
    QString DoctorNoPortsRemedy = QStringLiteral(
        "Plug the programming cable in; if no port appears, see the findings about the system.");
    // A finding as a line: %1 is DoctorGood, DoctorProblem or DoctorNote, %2 what it concerns, %3
    // what was found; DoctorRemedyLine follows with %1 what to do, when there is something.
    QString DoctorFindingLine = QStringLiteral("%1  %2: %3");
    QString DoctorRemedyLine = QStringLiteral("\u2192 %1");
    QString DoctorGood = QStringLiteral("OK");
    QString DoctorProblem = QStringLiteral("Problem");
    QString DoctorNote = QStringLiteral("Note");
    // After a read or write that found no port or no answer.
    QString DoctorOffer = QStringLiteral(
        "Diagnose the connection now? It looks at the system around the cable and tries the "
        "port with each setting of the DTR and RTS lines; nothing is written to the radio.");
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
    QString CsvPowerUnknown =
        QStringLiteral("Power \"%1\" is not High, H, Low, L or a wattage: stored as High.");
    QString CsvSkipUnknown =
        QStringLiteral("Skip \"%1\" is not \"\", S or P: the channel is stored as scanned.");
    QString CsvStepUnknown =
        QStringLiteral("TStep \"%1\" is not 5.00 (or a multiple of 5), 6.25 or 12.5 kHz: ignored.");
    // %2 is the grid the channel is stored on, in kHz: 5.00 or 6.25.
    QString CsvStepGrid = QStringLiteral(
        "TStep \"%1\" does not fit the frequencies: the channel is stored on the %2 kHz grid.");
    // %1 and %3 are column names, %2 the default value of the format, %4 the tone taken.
    QString CsvToneColumn =
        QStringLiteral("%1 holds only the default %2: the tone is taken from %3 \"%4\".");
    // Channel CSV import: the file cannot be read as channels.
    QString CsvNoColumn = QStringLiteral("The CSV file has no %1 column.");
    QString CsvNoHeader = QStringLiteral("The CSV file holds no header row.");
    QString CsvOpenQuote =
        QStringLiteral("The CSV file ends inside a quoted field that begins in row %1.");
    // Channel CSV import: a file that is not UTF-8 is read all the same; %1 names the encoding.
    QString CsvReadAs = QStringLiteral("The CSV file is not UTF-8 text: it was read as %1.");
    // %1 is the header row as read, cell by cell.
    QString CsvNoKnownColumn = QStringLiteral(
        "The first row of the CSV file names no known column (Location, Name, Frequency, ...). "
        "It was read as: %1");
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
    // At start-up, a file that could not be used: %1 is the file, %2 one of the reasons below.
    QString SettingsUnusable = QStringLiteral("The settings file %1 could not be used: %2. The "
                                              "program uses its defaults for what the file would "
                                              "give: the port, the language, the picture.");
    QString LanguageUnusable =
        QStringLiteral("The language file %1 could not be used: %2. The texts it would give keep "
                       "their English wording.");
    QString FileMissing = QStringLiteral("it does not exist");
    // %1: the operating system's reason.
    QString FileUnreadable = QStringLiteral("it cannot be read (%1)");
    // %1: the section's name.
    QString FileNoSection = QStringLiteral("it has no [%1] section");
    // %1: the value of DefaultLanguage, %2: the language list.
    QString FileBadLanguage =
        QStringLiteral("DefaultLanguage=%1 is not a position in the language list %2");
    // At start-up, a file that is used although a line of it is damaged: %1 is the file, %2 one
    // of the reasons below.
    QString SettingsDamaged = QStringLiteral(
        "The settings file %1 is damaged: %2. The program uses the rest of it as it stands.");
    QString LanguageDamaged = QStringLiteral(
        "The language file %1 is damaged: %2. The program uses the rest of it as it stands.");
    // %1: the line's number, %2: the file's encoding (UTF-8 or GBK).
    QString FileBadText = QStringLiteral("line %1 holds bytes that are not %2 text");
    // %1: the line's number, %2: the section as the line gives it ("[TfMainFrm").
    QString FileOpenSection =
        QStringLiteral("line %1 opens the section %2 without its closing \"]\", so the lines "
                       "under it are not read as part of it");
    // Insert Channel: %1 is the last channel, which is in use and would be pushed off the end.
    QString ChannelFallsOff =
        QStringLiteral("Channel %1 is in use and would fall off the end. Delete or move it first.");
    // Delete and Move Up took the scan's priority channel: %1 is its number, which the setting
    // keeps.
    QString PriorityDeleted = QStringLiteral(
        "Channel %1 was the priority channel of the scan; the priority channel is still %1.");
    // The title of the help window.
    QString HelpTitle = QStringLiteral("KX-5N Help");
    // The names of the kinds of file in the open and save dialogs; the pattern ("(*.dat)") is
    // added by the program, so that a translation cannot break it.
    QString FilterData = QStringLiteral("Data File");
    QString FilterCsv = QStringLiteral("CSV File");
    QString FilterPdf = QStringLiteral("PDF File");
    QString FilterText = QStringLiteral("Text File");
    // A folder in the open and save dialogs' list.
    QString FileFolder = QStringLiteral("Folder");
    // Pasting channels: a row with more cells than the grid has columns; %1 is the channel, %2
    // the cells left out.
    QString PasteExtra =
        QStringLiteral("Channel %1: cells beyond the last column were left out: %2");
    // File > Open Recent: the chosen file is gone; %1 is its path.
    QString RecentMissing =
        QStringLiteral("The file %1 no longer exists. It has been removed from the recent files.");
    // A drop on the main window that is neither one data file nor one CSV file: %1 names what
    // was dropped, the file names or DropText.
    QString DropRefused = QStringLiteral(
        "%1 cannot be opened here. Drop one data file (.dat) to open it, or one CSV file (.csv) "
        "to import its channels.");
    QString DropText = QStringLiteral("Text");
    // At start-up, unsaved changes that a program kept when it ended: %1 is the file's name (or
    // RecoverUnnamed), %2 the time they were kept. RecoverButton and DiscardButton answer it.
    QString RecoverAsk = QStringLiteral(
        "Unsaved changes to %1 from %2 were kept when the program ended. Recover them?");
    QString RecoverUnnamed = QStringLiteral("an unnamed configuration");
    QString RecoverButton = QStringLiteral("Recover");
    QString DiscardButton = QStringLiteral("Discard");
    // A recovery copy that could not be used: %1 is where it was put.
    QString RecoverDamaged = QStringLiteral(
        "A copy of unsaved changes kept when the program ended is damaged and cannot be used. It "
        "was set aside as %1.");
    // The recovery copy could not be written: %1 is the reason.
    QString RecoverNotKept = QStringLiteral(
        "The unsaved changes cannot be kept in a recovery copy: %1. Save them to a file soon.");
    // The connection doctor's findings about the system around the cable: causes and remedies
    // ("Fix"), their markers filled in by SystemDoctor. And what kx5n-cli ports says of ports
    // that exist but cannot be opened.
    QString DoctorFlatpak = QStringLiteral(
        "The program runs in the flatpak sandbox %1, which gives it no serial devices.");
    QString DoctorFlatpakFix = QStringLiteral("Let it reach the devices: flatpak override --user "
                                              "--device=all %1, then start the program again.");
    QString DoctorSnap =
        QStringLiteral("The program runs in the snap %1: it reaches a USB serial cable only when "
                       "the snap's raw-usb interface is connected.");
    QString DoctorSnapFix =
        QStringLiteral("Connect it: sudo snap connect %1:raw-usb (snap connections %1 shows what "
                       "is connected), then start the program again.");
    QString DoctorNoCable =
        QStringLiteral("No USB serial cable is plugged in, or none that the system recognises.");
    QString DoctorNoCableFix = QStringLiteral(
        "Plug the programming cable in (lsusb lists what is plugged in), then check again.");
    QString DoctorCable = QStringLiteral("%1 (%2) is plugged in: driver %3, port %4.");
    QString DoctorUnknownChip = QStringLiteral("A USB serial adapter");
    QString DoctorNoDriver = QStringLiteral(
        "The cable chip %1 (%2) is plugged in, but no serial driver has it, so it has no port.");
    QString DoctorNoDriverFix = QStringLiteral(
        "Load its driver: sudo modprobe %1, then unplug the cable and plug it in again.");
    QString DoctorUsbfs = QStringLiteral("The cable chip %1 is taken through usbfs by %2, so the "
                                         "serial driver cannot have it and no port appears.");
    QString DoctorUsbfsFix = QStringLiteral(
        "Keep %1 off this cable alone, so that it still serves its other devices such as braille "
        "displays: sed '\\|\"%2|d' %3 | sudo tee /etc/udev/rules.d/%4 >/dev/null && sudo udevadm "
        "control --reload-rules, then unplug the cable and plug it in again. Or keep %1 off every "
        "USB device: sudo ln -s /dev/null /etc/udev/rules.d/%4. Remove it (sudo apt remove %1) "
        "only when no one uses a braille display on this computer.");
    QString DoctorUsbfsRelease =
        QStringLiteral("Stop %1 (sudo kill %2), then unplug the cable and plug it in again.");
    QString DoctorSomeProgram = QStringLiteral("a program that this check cannot see");
    QString DoctorUsbfsUnseenFix = QStringLiteral(
        "sudo fuser -v %1 names it; stop it, then unplug the cable and plug it in again.");
    QString DoctorNoPort = QStringLiteral("The port %1 does not exist.");
    QString DoctorNoPortFix =
        QStringLiteral("kx5n-cli ports lists the ports there are; plug the cable in if it is not.");
    QString DoctorSessionGroup =
        QStringLiteral("You are in the group %2 that owns %1, but this session is not yet.");
    QString DoctorSessionGroupFix =
        QStringLiteral("Log out and log in again (or restart the computer), then try again.");
    QString DoctorNoGroup = QStringLiteral(
        "You may not read and write %1: it belongs to the group %2, and you are not in it.");
    QString DoctorNoGroupFix =
        QStringLiteral("Join the group: sudo usermod -aG %1 %2, then log out and log in again.");
    QString DoctorNoAccess =
        QStringLiteral("You may not read and write %1 (owner %2, group %3, mode %4).");
    QString DoctorNoAccessFix = QStringLiteral(
        "Ask the administrator for access; the rule 60-kx5n-cable.rules of this program's package "
        "gives the person at the desktop access to the common cable chips.");
    QString DoctorHeld = QStringLiteral("%1 is held open by %2.");
    QString DoctorProcess = QStringLiteral("%1 (process %2)");
    QString DoctorProcessOf = QStringLiteral("%1 (process %2 of user %3)");
    QString DoctorCloseSelf = QStringLiteral("Close the other copy of this program (process %1).");
    QString DoctorCloseProgram = QStringLiteral("Close %1 (kill %2).");
    QString DoctorCloseOther = QStringLiteral("Stop %1: sudo kill %2.");
    QString DoctorStopModemManager =
        QStringLiteral("Stop ModemManager for now: sudo systemctl stop ModemManager.");
    QString DoctorModemManager = QStringLiteral(
        "ModemManager runs, and %1 is not marked for it to leave alone (ID_MM_DEVICE_IGNORE), so "
        "it may send modem commands to the radio and hold the port when the cable is plugged in.");
    QString DoctorModemManagerFix =
        QStringLiteral("Mark the cable: echo 'SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"%1\", "
                       "ATTRS{idProduct}==\"%2\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"' | sudo tee "
                       "/etc/udev/rules.d/61-kx5n-cable-local.rules && sudo udevadm control "
                       "--reload-rules, then unplug the cable and plug it in again.");
    QString DoctorPortOk =
        QStringLiteral("%1 is ready: you may read and write it, and no other program holds it.");
    QString PortsNone = QStringLiteral("No serial port found. Plug the programming cable in.");
    QString PortsBlocked = QStringLiteral("%1 cannot be opened: %2.");
    QString PortsDenied = QStringLiteral("no permission (the port belongs to the group %1)");
    QString PortsHeld = QStringLiteral("in use by %1");
    // PortInUse when the programs that hold the port are known: %2 names them.
    QString PortHeldBy = QStringLiteral(
        "Cannot open the port %1: %2 is using it. Close that program and try again.");
    QString PortsSeeDoctor =
        QStringLiteral("kx5n-cli doctor tells what stands in the way and what to do.");
};

} // namespace kx5n
