#pragma once
// The texts of one language, read once from its language file: the windows' texts by section
// (the window's objectName) and key, and the message table. Windows, reports and the tool ask it
// by key; nothing else reads a language file for texts.

#include "FormTexts.h"
#include "SysInfo.h"
#include "TLanguage.h"

#include <QString>

#include <memory>
#include <optional>

namespace kx5n {

class TIniFile;
struct ProgramSettings;

class LanguageCatalogue {
public:
    // The built-in English: the windows' own texts and the message table's defaults.
    LanguageCatalogue();
    ~LanguageCatalogue();
    LanguageCatalogue(const LanguageCatalogue&);
    LanguageCatalogue& operator=(const LanguageCatalogue&);

    // The language that settings make current (LanguageName at LanguageIndex). Position 0 is the
    // built-in English: its file gives the messages, and the windows keep the texts they carry.
    // problem, when given, says why the file could not be used in full.
    static LanguageCatalogue Current(const ProgramSettings& settings,
                                     TFileProblem* problem = nullptr);
    // Every text of languageName, windows' texts too, whichever language is current.
    static LanguageCatalogue Of(const ProgramSettings& settings, const QString& languageName);

    const TLanguage& Messages() const { return messages_; }
    // A window's texts: none from the file for the built-in English.
    TFormTexts Texts(const QString& section) const;
    // The file's value of key in section, whatever the position; nothing without such a key.
    std::optional<QString> Read(const QString& section, const QString& key) const;

private:
    LanguageCatalogue(const ProgramSettings& settings, const QString& languageName,
                      bool windowTexts, TFileProblem* problem);

    std::shared_ptr<const TIniFile> file_; // null for no language file at all
    bool windowTexts_ = false;
    TLanguage messages_;
};

} // namespace kx5n
