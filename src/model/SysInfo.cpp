/*
 * Loads and saves the program-wide INI settings (port, modem lines, language, picture id and two
 * write choices) and reads the message table from a language file. SysInfoPath puts the file
 * beside the program when that folder is writable, or in the user's config folder otherwise. The
 * per-user copy is seeded once from the program's own copy. OpenIni reads a settings or language
 * file, recording the first reason it is unusable or damaged in a TFileProblem. The caller then
 * has FileProblemText or StartupNotice turn those problems into messages in every language that
 * can be read.
 */
#include "SysInfo.h"

#include "Errors.h"
#include "IniFile.h"
#include "MessageText.h"
#include "ProgramSettings.h"
#include "TLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <memory>

namespace kx5n {

namespace {

// Section, file and key names as they appear in SysInfo.Ini. The file name is joined to the
// program folder and the per-user folder alike.
const QString kSection = QStringLiteral("SysInfo");
const QString kFileName = QStringLiteral("SysInfo.Ini");
const QString kVerifyKey = QStringLiteral("VerifyWrite");
const QString kKeepSerialKey = QStringLiteral("KeepSerial");
// The port's modem lines: "1" high, "0" low; a file without them keeps both high.
const QString kDtrKey = QStringLiteral("ComDtr");
const QString kRtsKey = QStringLiteral("ComRts");
const QString kLanguageSection = QStringLiteral("Language");
// Used when the file has no "Language" key. Index 0 then names English and index 1 names Chinese.
const QString kDefaultLanguages = QStringLiteral("English|Chinese");
// Settings and language files are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxIniFileSize = qint64(1024) * 1024;

// programDir is joined without a separator, so it must already end in one. LanguageFilePath makes
// the same assumption.
QString BesideProgram(const QString& programDir) {
    return programDir + kFileName;
}

// A folder that is missing, or is not a folder, counts as not writable, so the per-user location
// is chosen.
bool ProgramDirWritable(const QString& programDir) {
    const QFileInfo dir(programDir);
    return dir.isDir() && dir.isWritable();
}

// The file goes in a "kx5n" folder under the platform's generic config location. That folder may
// not exist yet; SysInfoPathSeeded and SysInfoPathToWrite create it when needed.
QString PerUserPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kx5n/") + kFileName;
}

// The per-user copy starts as the one installed beside the program, so that the language list
// and the other keys the program does not write are kept.
QString SysInfoPathSeeded(const QString& programDir) {
    // The copy happens only on the first use of a per-user path that does not exist yet. Once the
    // path exists, or when the file lives beside the program, nothing is copied.
    QString path = SysInfoPath(programDir);
    const QString beside = BesideProgram(programDir);
    if (path == beside || QFileInfo::exists(path)) {
        return path;
    }
    // With no copy beside the program, the path is returned as it is. Readers then see a missing
    // file and use their defaults.
    if (QFileInfo::exists(beside)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::copy(beside, path);
    }
    return path;
}

// Where a save goes, its folder made first. Throws FileError when it cannot be.
QString SysInfoPathToWrite(const QString& programDir) {
    QString path = SysInfoPathSeeded(programDir);
    // The program folder was found writable by SysInfoPath, so only the per-user folder is created
    // here. mkpath also succeeds when the folder already exists.
    if (path != BesideProgram(programDir) && !QDir().mkpath(QFileInfo(path).absolutePath())) {
        throw FileError(
            QStringLiteral("Cannot create the folder '%1'").arg(QFileInfo(path).absolutePath()));
    }
    return path;
}

// Elements of a bar-separated list; a trailing bar adds no empty element.
QStringList SplitBars(QString rest) {
    // Splits the text one bar at a time. For example, "English|Chinese|" gives "English" and
    // "Chinese", while "|Chinese" gives an empty first element and then "Chinese".
    QStringList parts;
    while (!rest.isEmpty()) {
        const qsizetype bar = rest.indexOf(QLatin1Char('|'));
        if (bar < 0) {
            parts.append(rest);
            rest.clear();
        } else {
            parts.append(rest.left(bar));
            rest.remove(0, bar + 1);
        }
    }
    return parts;
}

// Spaces around the number are ignored. For example, " 2 " gives 2, while "", "x" or a value
// beyond int gives fallback.
int ToIntOr(const QString& text, int fallback) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// The INI file at path, or an empty one with the reason it could not be read. Only a regular
// file is opened: a FIFO would hold the start-up until something wrote to it.
std::unique_ptr<TIniFile> OpenIni(const QString& path, const QString& section,
                                  TFileProblem& problem) {
    // The first failing check is the one reported: each later check runs only while problem still
    // tests false. A missing or unreadable file is reported ahead of a missing section, and a
    // missing section ahead of damage.
    problem.Path = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    QByteArray bytes;
    if (!info.exists()) {
        problem.State = FileState::Missing;
    } else if (!info.isFile()) {
        problem.State = FileState::Unreadable;
        problem.Detail = QStringLiteral("not a regular file");
    } else if (info.size() > kMaxIniFileSize) {
        problem.State = FileState::Unreadable;
        problem.Detail = QStringLiteral("larger than 1 MiB");
    } else {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // The read is capped as well, so a file that grows after the size check still yields
            // at most kMaxIniFileSize bytes.
            bytes = file.read(kMaxIniFileSize);
        } else {
            problem.State = FileState::Unreadable;
            problem.Detail = file.errorString();
        }
    }
    // A TIniFile is built even when nothing was read, from empty bytes. Callers can then read
    // every key and get their defaults instead of checking for a null file.
    auto ini = std::make_unique<TIniFile>(path, bytes);
    // The section test runs only on a file that was read. A missing or unreadable file keeps the
    // reason it already has.
    if (!problem && !ini->HasSection(section)) {
        problem.State = FileState::NoSection;
        problem.Detail = section;
    }
    // Damage is reported only when nothing before it failed. Text that is not text maps to
    // BadText; any other damage maps to OpenSection, with the damaged line and its detail.
    if (const std::optional<TIniDamage> damage = ini->Damage(); !problem && damage) {
        problem.State =
            damage->What == TIniDamage::Kind::NotText ? FileState::BadText : FileState::OpenSection;
        problem.Line = damage->Line;
        problem.Detail = damage->Detail;
    }
    return ini;
}

// Anything but "0" is high, so that a damaged value gives the lines as the port opens them.
bool LineHigh(const TIniFile& ini, const QString& key) {
    // A missing key reads as "1", so both lines start high.
    return ini.ReadString(kSection, key, QStringLiteral("1")).trimmed() != QLatin1String("0");
}

// A file that never had the keys gets them only once a line is low: the files of users who never
// needed the setting stay as they were.
void WriteLine(TIniFile& ini, const QString& key, bool high) {
    // Reading with the "absent" default tells whether the key exists. A high line is written only
    // over a key that is already there; a low line is always written.
    const QString absent = QStringLiteral("absent");
    if (high && ini.ReadString(kSection, key, absent) == absent) {
        return;
    }
    ini.WriteString(kSection, key, high ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

// The choice is made again on each call, so the same program folder can yield a different path
// once its writability changes.
QString SysInfoPath(const QString& programDir) {
    return ProgramDirWritable(programDir) ? BesideProgram(programDir) : PerUserPath();
}

// Every key falls back to a default, so a missing or damaged file still leaves usable settings.
// The returned problem says why the file was not used as it stands.
TFileProblem LoadSysInfo(ProgramSettings& settings) {
    TFileProblem problem;
    problem.Settings = true;
    const std::unique_ptr<TIniFile> file =
        OpenIni(SysInfoPathSeeded(settings.ProgramDir), kSection, problem);
    const TIniFile& ini = *file;
    settings.PortName = ini.ReadString(kSection, QStringLiteral("Com"), QStringLiteral("Com1"));
    settings.PortLines.Dtr = LineHigh(ini, kDtrKey);
    settings.PortLines.Rts = LineHigh(ini, kRtsKey);
    const QString defaultLanguage =
        ini.ReadString(kSection, QStringLiteral("DefaultLanguage"), QStringLiteral("0"));
    settings.HelpName = ini.ReadString(kSection, QStringLiteral("Help"), QStringLiteral("KX"));
    // A DefaultLanguage that is not a number gives index 0 here. The check further down still
    // reports it as a bad language.
    settings.LanguageIndex = ToIntOr(defaultLanguage, 0);
    // The file keeps the picture id one lower than the program uses. For example, "0", a missing
    // key or a non-number gives 1, and "4" gives 5. SaveSysInfo writes PictureId - 1, so the value
    // round-trips.
    const int picId =
        ToIntOr(ini.ReadString(kSection, QStringLiteral("PicID"), QStringLiteral("0")), 0);
    // A number with no successor counts as not a number.
    settings.PictureId = picId == std::numeric_limits<int>::max() ? 1 : picId + 1;

    const QString languages =
        ini.ReadString(kSection, QStringLiteral("Language"), kDefaultLanguages);
    // Walks the bar-separated list to the element at LanguageIndex, using the same splitting as
    // SplitBars. For example, with "English|Chinese", index 1 yields "Chinese". Index 2, or the
    // "English" of "English|" at index 1, runs out of text and yields an empty name. A negative
    // index skips the loop and leaves the name empty.
    QString rest = languages;
    QString name;
    for (int i = 0; i <= settings.LanguageIndex; ++i) {
        // Past the end every element is empty; a huge index must not spin here.
        if (rest.isEmpty()) {
            name.clear();
            break;
        }
        const qsizetype bar = rest.indexOf(QLatin1Char('|'));
        if (bar < 0) {
            name = rest;
            rest.clear();
        } else {
            name = rest.left(bar);
            rest.remove(0, bar + 1);
        }
    }
    settings.LanguageName = name;
    // DefaultLanguage is reported when it is not a number or names no element. Detail keeps the
    // text as written and Languages the whole list, for the message. This is reported only when
    // the file had no earlier problem.
    bool isNumber = false;
    defaultLanguage.trimmed().toInt(&isNumber);
    if (!problem && (!isNumber || name.isEmpty())) {
        problem.State = FileState::BadLanguage;
        problem.Detail = defaultLanguage;
        problem.Languages = languages;
    }
    return problem;
}

// Writes only the keys below, through the path SysInfoPathToWrite resolves. Each line key is
// written only as WriteLine allows. A folder that cannot be created throws FileError before
// anything is written.
void SaveSysInfo(const ProgramSettings& settings) {
    const QString path = SysInfoPathToWrite(settings.ProgramDir);
    TIniFile ini(path);
    ini.WriteString(kSection, QStringLiteral("Com"), settings.PortName);
    WriteLine(ini, kDtrKey, settings.PortLines.Dtr);
    WriteLine(ini, kRtsKey, settings.PortLines.Rts);
    ini.WriteString(kSection, QStringLiteral("DefaultLanguage"),
                    QString::number(settings.LanguageIndex));
    // This undoes the + 1 that LoadSysInfo applies to PicID.
    ini.WriteString(kSection, QStringLiteral("PicID"), QString::number(settings.PictureId - 1));
    ini.UpdateFile();
}

namespace {

// Only "1", spaces aside, turns a choice on. A missing key, "0" or anything else leaves it off.
bool LoadWriteChoice(const QString& programDir, const QString& key) {
    const TIniFile ini(SysInfoPathSeeded(programDir));
    return ini.ReadString(kSection, key, QStringLiteral("0")).trimmed() == QLatin1String("1");
}

// Each call rewrites the file with just this one key changed from what was read at path.
void SaveWriteChoice(const QString& programDir, const QString& key, bool on) {
    const QString path = SysInfoPathToWrite(programDir);
    TIniFile ini(path);
    ini.WriteString(kSection, key, on ? QStringLiteral("1") : QStringLiteral("0"));
    ini.UpdateFile();
}

} // namespace

// Each choice is read from the file on every call; nothing is cached in settings.
bool LoadVerifyAfterWriting(const ProgramSettings& settings) {
    return LoadWriteChoice(settings.ProgramDir, kVerifyKey);
}

void SaveVerifyAfterWriting(const ProgramSettings& settings, bool on) {
    SaveWriteChoice(settings.ProgramDir, kVerifyKey, on);
}

bool LoadKeepRadioSerial(const ProgramSettings& settings) {
    return LoadWriteChoice(settings.ProgramDir, kKeepSerialKey);
}

void SaveKeepRadioSerial(const ProgramSettings& settings, bool on) {
    SaveWriteChoice(settings.ProgramDir, kKeepSerialKey, on);
}

// Both lists are appended to, not cleared. The display names come from the key named after the
// current language, so each language can spell the list in its own words. Without that key, the
// display names equal the language names.
void ReadLanguageNames(const ProgramSettings& settings, QStringList& displayNames,
                       QStringList& languageNames) {
    const TIniFile ini(SysInfoPathSeeded(settings.ProgramDir));
    const QString names = ini.ReadString(kSection, QStringLiteral("Language"), kDefaultLanguages);
    languageNames.append(SplitBars(names));
    displayNames.append(SplitBars(ini.ReadString(kSection, settings.LanguageName, names)));
}

// The language file sits in the program folder even when SysInfo.Ini lives in the per-user folder.
QString LanguageFilePath(const ProgramSettings& settings, const QString& languageName) {
    return settings.ProgramDir + languageName + QStringLiteral(".Ini");
}

std::unique_ptr<TIniFile> OpenLanguageFile(const ProgramSettings& settings,
                                           const QString& languageName, TFileProblem& problem) {
    return OpenIni(LanguageFilePath(settings, languageName), kLanguageSection, problem);
}

// The table is filled even when the file is unusable. Every key it lacks then keeps the built-in
// default text.
TFileProblem ReadMessages(const ProgramSettings& settings, const QString& languageName,
                          TLanguage& messages) {
    TFileProblem problem;
    const std::unique_ptr<TIniFile> file = OpenLanguageFile(settings, languageName, problem);
    ReadMessageTable(*file, messages);
    return problem;
}

// Each message is read from the Language section, with the default-constructed TLanguage's text as
// the fallback. A member added to TLanguage needs its own line here, or it always shows the
// built-in text.
void ReadMessageTable(const TIniFile& ini, TLanguage& l) {
    const QString& section = kLanguageSection;
    const TLanguage defaults;
    const auto read = [&](const char* key, const QString& def) {
        return ini.ReadString(section, QString::fromLatin1(key), def);
    };
    l.Confirmation = read("Confirmation", defaults.Confirmation);
    l.ExitProgram = read("ExitProgram", defaults.ExitProgram);
    l.SaveProgram = read("SaveProgram", defaults.SaveProgram);
    l.Channel = read("Channel", defaults.Channel);
    l.Info = read("Info", defaults.Info);
    l.OutRange = read("OutRange", defaults.OutRange);
    l.Caution = read("Caution", defaults.Caution);
    l.FileExists = read("FileExists", defaults.FileExists);
    l.ComError = read("ComError", defaults.ComError);
    l.ModError = read("ModError", defaults.ModError);
    l.InputFolder = read("InputFolder", defaults.InputFolder);
    l.InputPipe = read("InputPipe", defaults.InputPipe);
    l.InputNoWriter = read("InputNoWriter", defaults.InputNoWriter);
    l.InputDevice = read("InputDevice", defaults.InputDevice);
    l.InputSocket = read("InputSocket", defaults.InputSocket);
    l.InputTooLarge = read("InputTooLarge", defaults.InputTooLarge);
    l.OutOfMemory = read("OutOfMemory", defaults.OutOfMemory);
    l.FrqError = read("FrqError", defaults.FrqError);
    l.ClearData = read("ClearData", defaults.ClearData);
    l.Modforce = read("Modforce", defaults.Modforce);
    l.ErrRange = read("ErrRange", defaults.ErrRange);
    l.ReadOk = read("ReadOk", defaults.ReadOk);
    l.WriteOk = read("WriteOk", defaults.WriteOk);
    l.LPortError = read("LPortError", defaults.LPortError);
    l.PortDenied = read("PortDenied", defaults.PortDenied);
    l.PortInUse = read("PortInUse", defaults.PortInUse);
    l.ReadDamaged = read("ReadDamaged", defaults.ReadDamaged);
    l.SerialUnread = read("SerialUnread", defaults.SerialUnread);
    l.LinkNoAnswer = read("LinkNoAnswer", defaults.LinkNoAnswer);
    l.LinkShortAnswer = read("LinkShortAnswer", defaults.LinkShortAnswer);
    l.LinkWrongAnswer = read("LinkWrongAnswer", defaults.LinkWrongAnswer);
    l.LinkLineFault = read("LinkLineFault", defaults.LinkLineFault);
    l.LinkLineLost = read("LinkLineLost", defaults.LinkLineLost);
    l.LinkHandshake = read("LinkHandshake", defaults.LinkHandshake);
    l.LinkIdentity = read("LinkIdentity", defaults.LinkIdentity);
    l.LinkBlock = read("LinkBlock", defaults.LinkBlock);
    l.LineSettingText = read("LineSettingText", defaults.LineSettingText);
    l.LineHigh = read("LineHigh", defaults.LineHigh);
    l.LineLow = read("LineLow", defaults.LineLow);
    l.DoctorRadio = read("DoctorRadio", defaults.DoctorRadio);
    l.DoctorRadioLines = read("DoctorRadioLines", defaults.DoctorRadioLines);
    l.DoctorLinesKept = read("DoctorLinesKept", defaults.DoctorLinesKept);
    l.DoctorLinesNotKept = read("DoctorLinesNotKept", defaults.DoctorLinesNotKept);
    l.DoctorLinesKeepHow = read("DoctorLinesKeepHow", defaults.DoctorLinesKeepHow);
    l.DoctorEcho = read("DoctorEcho", defaults.DoctorEcho);
    l.DoctorEchoRadio = read("DoctorEchoRadio", defaults.DoctorEchoRadio);
    l.DoctorEchoRemedy = read("DoctorEchoRemedy", defaults.DoctorEchoRemedy);
    l.DoctorNoise = read("DoctorNoise", defaults.DoctorNoise);
    l.DoctorNoiseRemedy = read("DoctorNoiseRemedy", defaults.DoctorNoiseRemedy);
    l.DoctorSilence = read("DoctorSilence", defaults.DoctorSilence);
    l.DoctorSilenceRemedy = read("DoctorSilenceRemedy", defaults.DoctorSilenceRemedy);
    l.DoctorUnknown = read("DoctorUnknown", defaults.DoctorUnknown);
    l.DoctorUnknownRemedy = read("DoctorUnknownRemedy", defaults.DoctorUnknownRemedy);
    l.DoctorLinesFixed = read("DoctorLinesFixed", defaults.DoctorLinesFixed);
    l.DoctorLost = read("DoctorLost", defaults.DoctorLost);
    l.DoctorLostRemedy = read("DoctorLostRemedy", defaults.DoctorLostRemedy);
    l.DoctorOpenRemedy = read("DoctorOpenRemedy", defaults.DoctorOpenRemedy);
    l.DoctorNoPorts = read("DoctorNoPorts", defaults.DoctorNoPorts);
    l.DoctorNoPortsRemedy = read("DoctorNoPortsRemedy", defaults.DoctorNoPortsRemedy);
    l.DoctorFindingLine = read("DoctorFindingLine", defaults.DoctorFindingLine);
    l.DoctorRemedyLine = read("DoctorRemedyLine", defaults.DoctorRemedyLine);
    l.DoctorGood = read("DoctorGood", defaults.DoctorGood);
    l.DoctorProblem = read("DoctorProblem", defaults.DoctorProblem);
    l.DoctorNote = read("DoctorNote", defaults.DoctorNote);
    l.DoctorOffer = read("DoctorOffer", defaults.DoctorOffer);
    l.ToneMissing = read("ToneMissing", defaults.ToneMissing);
    l.PasteChanged = read("PasteChanged", defaults.PasteChanged);
    l.PasteDropped = read("PasteDropped", defaults.PasteDropped);
    l.BackupFailed = read("BackupFailed", defaults.BackupFailed);
    l.VerifyOk = read("VerifyOk", defaults.VerifyOk);
    l.VerifyFailed = read("VerifyFailed", defaults.VerifyFailed);
    l.VerifyNotDone = read("VerifyNotDone", defaults.VerifyNotDone);
    l.CompareHeader = read("CompareHeader", defaults.CompareHeader);
    l.CompareEqual = read("CompareEqual", defaults.CompareEqual);
    l.ChannelFallsOff = read("ChannelFallsOff", defaults.ChannelFallsOff);
    l.PriorityDeleted = read("PriorityDeleted", defaults.PriorityDeleted);
    l.HelpTitle = read("HelpTitle", defaults.HelpTitle);
    l.FilterData = read("FilterData", defaults.FilterData);
    l.FilterCsv = read("FilterCsv", defaults.FilterCsv);
    l.FilterPdf = read("FilterPdf", defaults.FilterPdf);
    l.FilterText = read("FilterText", defaults.FilterText);
    l.FileFolder = read("FileFolder", defaults.FileFolder);
    l.PasteExtra = read("PasteExtra", defaults.PasteExtra);
    l.RecentMissing = read("RecentMissing", defaults.RecentMissing);
    l.DropRefused = read("DropRefused", defaults.DropRefused);
    l.DropText = read("DropText", defaults.DropText);
    l.RecoverAsk = read("RecoverAsk", defaults.RecoverAsk);
    l.RecoverUnnamed = read("RecoverUnnamed", defaults.RecoverUnnamed);
    l.RecoverButton = read("RecoverButton", defaults.RecoverButton);
    l.DiscardButton = read("DiscardButton", defaults.DiscardButton);
    l.RecoverDamaged = read("RecoverDamaged", defaults.RecoverDamaged);
    l.RecoverNotKept = read("RecoverNotKept", defaults.RecoverNotKept);
    l.CsvRow = read("CsvRow", defaults.CsvRow);
    l.CsvRowChannel = read("CsvRowChannel", defaults.CsvRowChannel);
    l.CsvBadLocation = read("CsvBadLocation", defaults.CsvBadLocation);
    l.CsvTwice = read("CsvTwice", defaults.CsvTwice);
    l.CsvNoChannel = read("CsvNoChannel", defaults.CsvNoChannel);
    l.CsvEmpty = read("CsvEmpty", defaults.CsvEmpty);
    l.CsvNotNumber = read("CsvNotNumber", defaults.CsvNotNumber);
    l.CsvRxOutside = read("CsvRxOutside", defaults.CsvRxOutside);
    l.CsvTxOutside = read("CsvTxOutside", defaults.CsvTxOutside);
    l.CsvBadOffset = read("CsvBadOffset", defaults.CsvBadOffset);
    l.CsvOffsetTooLarge = read("CsvOffsetTooLarge", defaults.CsvOffsetTooLarge);
    l.CsvUnknownValue = read("CsvUnknownValue", defaults.CsvUnknownValue);
    l.CsvToneNone = read("CsvToneNone", defaults.CsvToneNone);
    l.CsvRxRounded = read("CsvRxRounded", defaults.CsvRxRounded);
    l.CsvTxRounded = read("CsvTxRounded", defaults.CsvTxRounded);
    l.CsvNameChanged = read("CsvNameChanged", defaults.CsvNameChanged);
    l.CsvPowerUnknown = read("CsvPowerUnknown", defaults.CsvPowerUnknown);
    l.CsvSkipUnknown = read("CsvSkipUnknown", defaults.CsvSkipUnknown);
    l.CsvStepUnknown = read("CsvStepUnknown", defaults.CsvStepUnknown);
    l.CsvStepGrid = read("CsvStepGrid", defaults.CsvStepGrid);
    l.CsvToneColumn = read("CsvToneColumn", defaults.CsvToneColumn);
    l.CsvNoColumn = read("CsvNoColumn", defaults.CsvNoColumn);
    l.CsvNoHeader = read("CsvNoHeader", defaults.CsvNoHeader);
    l.CsvOpenQuote = read("CsvOpenQuote", defaults.CsvOpenQuote);
    l.CsvReadAs = read("CsvReadAs", defaults.CsvReadAs);
    l.CsvNoKnownColumn = read("CsvNoKnownColumn", defaults.CsvNoKnownColumn);
    l.CsvClearOthers = read("CsvClearOthers", defaults.CsvClearOthers);
    l.CsvImported = read("CsvImported", defaults.CsvImported);
    l.CsvCleared = read("CsvCleared", defaults.CsvCleared);
    l.SettingsUnusable = read("SettingsUnusable", defaults.SettingsUnusable);
    l.LanguageUnusable = read("LanguageUnusable", defaults.LanguageUnusable);
    l.FileMissing = read("FileMissing", defaults.FileMissing);
    l.FileUnreadable = read("FileUnreadable", defaults.FileUnreadable);
    l.FileNoSection = read("FileNoSection", defaults.FileNoSection);
    l.FileBadLanguage = read("FileBadLanguage", defaults.FileBadLanguage);
    l.SettingsDamaged = read("SettingsDamaged", defaults.SettingsDamaged);
    l.LanguageDamaged = read("LanguageDamaged", defaults.LanguageDamaged);
    l.FileBadText = read("FileBadText", defaults.FileBadText);
    l.FileOpenSection = read("FileOpenSection", defaults.FileOpenSection);
    l.DoctorFlatpak = read("DoctorFlatpak", defaults.DoctorFlatpak);
    l.DoctorFlatpakFix = read("DoctorFlatpakFix", defaults.DoctorFlatpakFix);
    l.DoctorSnap = read("DoctorSnap", defaults.DoctorSnap);
    l.DoctorSnapFix = read("DoctorSnapFix", defaults.DoctorSnapFix);
    l.DoctorNoCable = read("DoctorNoCable", defaults.DoctorNoCable);
    l.DoctorNoCableFix = read("DoctorNoCableFix", defaults.DoctorNoCableFix);
    l.DoctorCable = read("DoctorCable", defaults.DoctorCable);
    l.DoctorUnknownChip = read("DoctorUnknownChip", defaults.DoctorUnknownChip);
    l.DoctorNoDriver = read("DoctorNoDriver", defaults.DoctorNoDriver);
    l.DoctorNoDriverFix = read("DoctorNoDriverFix", defaults.DoctorNoDriverFix);
    l.DoctorUsbfs = read("DoctorUsbfs", defaults.DoctorUsbfs);
    l.DoctorUsbfsFix = read("DoctorUsbfsFix", defaults.DoctorUsbfsFix);
    l.DoctorUsbfsRelease = read("DoctorUsbfsRelease", defaults.DoctorUsbfsRelease);
    l.DoctorSomeProgram = read("DoctorSomeProgram", defaults.DoctorSomeProgram);
    l.DoctorUsbfsUnseenFix = read("DoctorUsbfsUnseenFix", defaults.DoctorUsbfsUnseenFix);
    l.DoctorNoPort = read("DoctorNoPort", defaults.DoctorNoPort);
    l.DoctorNoPortFix = read("DoctorNoPortFix", defaults.DoctorNoPortFix);
    l.DoctorSessionGroup = read("DoctorSessionGroup", defaults.DoctorSessionGroup);
    l.DoctorSessionGroupFix = read("DoctorSessionGroupFix", defaults.DoctorSessionGroupFix);
    l.DoctorNoGroup = read("DoctorNoGroup", defaults.DoctorNoGroup);
    l.DoctorNoGroupFix = read("DoctorNoGroupFix", defaults.DoctorNoGroupFix);
    l.DoctorNoAccess = read("DoctorNoAccess", defaults.DoctorNoAccess);
    l.DoctorNoAccessFix = read("DoctorNoAccessFix", defaults.DoctorNoAccessFix);
    l.DoctorHeld = read("DoctorHeld", defaults.DoctorHeld);
    l.DoctorProcess = read("DoctorProcess", defaults.DoctorProcess);
    l.DoctorProcessOf = read("DoctorProcessOf", defaults.DoctorProcessOf);
    l.DoctorCloseSelf = read("DoctorCloseSelf", defaults.DoctorCloseSelf);
    l.DoctorCloseProgram = read("DoctorCloseProgram", defaults.DoctorCloseProgram);
    l.DoctorCloseOther = read("DoctorCloseOther", defaults.DoctorCloseOther);
    l.DoctorStopModemManager = read("DoctorStopModemManager", defaults.DoctorStopModemManager);
    l.DoctorModemManager = read("DoctorModemManager", defaults.DoctorModemManager);
    l.DoctorModemManagerFix = read("DoctorModemManagerFix", defaults.DoctorModemManagerFix);
    l.DoctorPortOk = read("DoctorPortOk", defaults.DoctorPortOk);
    l.PortsNone = read("PortsNone", defaults.PortsNone);
    l.PortsBlocked = read("PortsBlocked", defaults.PortsBlocked);
    l.PortsDenied = read("PortsDenied", defaults.PortsDenied);
    l.PortsHeld = read("PortsHeld", defaults.PortsHeld);
    l.PortsSeeDoctor = read("PortsSeeDoctor", defaults.PortsSeeDoctor);
    l.PortHeldBy = read("PortHeldBy", defaults.PortHeldBy);
}

// A damaged file is described with the SettingsDamaged or LanguageDamaged text. A file that could
// not be used at all gets the SettingsUnusable or LanguageUnusable text. Both take the path and
// the reason.
QString FileProblemText(const TFileProblem& problem, const TLanguage& messages) {
    QString reason;
    // A damaged file is used all the same, but for its damaged line.
    bool damaged = false;
    switch (problem.State) {
    case FileState::Usable:
        return {};
    case FileState::BadText:
        reason = FillIn(messages.FileBadText, problem.Line, problem.Detail);
        damaged = true;
        break;
    case FileState::OpenSection:
        reason = FillIn(messages.FileOpenSection, problem.Line, problem.Detail);
        damaged = true;
        break;
    case FileState::Missing:
        reason = messages.FileMissing;
        break;
    case FileState::Unreadable:
        reason = FillIn(messages.FileUnreadable, problem.Detail);
        break;
    case FileState::NoSection:
        reason = FillIn(messages.FileNoSection, problem.Detail);
        break;
    case FileState::BadLanguage:
        reason = FillIn(messages.FileBadLanguage, problem.Detail, problem.Languages);
        break;
    }
    // problem.Settings tells a settings-file problem from a language-file problem. LoadSysInfo
    // sets it; ReadMessages leaves it at its default.
    if (damaged)
        return FillIn(problem.Settings ? messages.SettingsDamaged : messages.LanguageDamaged,
                      problem.Path, reason);
    return FillIn(problem.Settings ? messages.SettingsUnusable : messages.LanguageUnusable,
                  problem.Path, reason);
}

// Gives each problem's text in the current language. A settings-file problem is also shown in
// every other language whose file reads without a problem. A user who cannot read the current
// language may still understand why the settings file was ignored.
QString StartupNotice(const ProgramSettings& settings, const QList<TFileProblem>& problems,
                      const TLanguage& messages) {
    QStringList parts;
    for (const TFileProblem& problem : problems)
        parts << FileProblemText(problem, messages);
    // Only the first problem flagged as a settings-file problem is repeated in the other
    // languages.
    const auto unusable = std::find_if(problems.begin(), problems.end(),
                                       [](const TFileProblem& p) { return p.Settings; });
    if (unusable != problems.end()) {
        QStringList displayNames;
        QStringList languageNames;
        ReadLanguageNames(settings, displayNames, languageNames);
        for (const QString& name : languageNames) {
            TLanguage other;
            // The current language is already covered above, and an empty name has no file. A
            // language whose own file has a problem is skipped, because its texts would be partly
            // defaults.
            if (name != settings.LanguageName && !name.isEmpty() &&
                !ReadMessages(settings, name, other))
                parts << FileProblemText(*unusable, other);
        }
    }
    // Languages whose texts come out the same, such as several that fall back to defaults, would
    // otherwise repeat one paragraph.
    parts.removeDuplicates();
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace kx5n
