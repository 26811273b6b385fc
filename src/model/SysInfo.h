#pragma once
// SysInfo.Ini (port, language, help name, background picture) and the message table loader.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kx5n {

class TIniFile;
class TLanguage;
struct ProgramSettings;

// Why SysInfo.Ini or a language file could not be used (in full); its defaults are used instead.
// BadText and OpenSection: the file is damaged at a line (TIniDamage) and the rest of it is used.
enum class FileState { Usable, Missing, Unreadable, NoSection, BadLanguage, BadText, OpenSection };
struct TFileProblem {
    FileState State = FileState::Usable;
    bool Settings = false; // SysInfo.Ini, else a language file
    QString Path;
    // Unreadable: the system's reason; NoSection: the section; BadLanguage: DefaultLanguage;
    // BadText: the file's encoding; OpenSection: the section as the line gives it.
    QString Detail;
    QString Languages; // BadLanguage: the Language list
    int Line = 0;      // BadText, OpenSection: the damaged line, from 1
    explicit operator bool() const { return State != FileState::Usable; }
};

// Where SysInfo.Ini is read and saved: beside the program, or in the per-user configuration
// folder when the program's folder cannot be written.
QString SysInfoPath(const QString& programDir);

// Without a Language list the windows' own language, English, comes first: position 0 keeps the
// windows' built-in texts, so the messages must be English there too.
// Reads the settings kept in SysInfo.Ini into settings, whose ProgramDir says where to look.
TFileProblem LoadSysInfo(ProgramSettings& settings);
void SaveSysInfo(const ProgramSettings& settings);
// Display names default to the language names themselves, so they always match the list.
void ReadLanguageNames(const ProgramSettings& settings, QStringList& displayNames,
                       QStringList& languageNames);
// The language file of a language: ProgramDir + name + ".Ini".
QString LanguageFilePath(const ProgramSettings& settings, const QString& languageName);
// A language file as read, empty with the reason in problem when it cannot be used.
std::unique_ptr<TIniFile> OpenLanguageFile(const ProgramSettings& settings,
                                           const QString& languageName, TFileProblem& problem);
// The message table of a language file; each message missing from it keeps its default.
void ReadMessageTable(const TIniFile& file, TLanguage& messages);
// The message table of a language, read from its file into messages.
TFileProblem ReadMessages(const ProgramSettings& settings, const QString& languageName,
                          TLanguage& messages);

// What the user is told about a file that could not be used, worded by messages.
QString FileProblemText(const TFileProblem& problem, const TLanguage& messages);
// The one notice of the start-up, empty when every file was usable. When the settings could not
// be used, which language the user reads is not known: that part is said in every language of
// the list whose file can be read.
QString StartupNotice(const ProgramSettings& settings, const QList<TFileProblem>& problems,
                      const TLanguage& messages);

// The write window's "Verify after writing", key VerifyWrite of SysInfo.Ini ("1" on; off when
// missing). Saving writes that key alone, keeping the others; it throws FileError.
bool LoadVerifyAfterWriting(const ProgramSettings& settings);
void SaveVerifyAfterWriting(const ProgramSettings& settings, bool on);
// The write window's "Keep the radio's own serial number", key KeepSerial of SysInfo.Ini, kept
// in the same way.
bool LoadKeepRadioSerial(const ProgramSettings& settings);
void SaveKeepRadioSerial(const ProgramSettings& settings, bool on);

} // namespace kx5n
