/*
 * Builds one language's texts from the program settings: the constructor opens the language file,
 * reads its message table into messages_ and keeps the file, which Texts and Read then query by
 * section.
 */
#include "LanguageCatalogue.h"

#include "IniFile.h"
#include "ProgramSettings.h"

namespace kx5n {

LanguageCatalogue::LanguageCatalogue() = default;
LanguageCatalogue::~LanguageCatalogue() = default;
LanguageCatalogue::LanguageCatalogue(const LanguageCatalogue&) = default;
LanguageCatalogue& LanguageCatalogue::operator=(const LanguageCatalogue&) = default;

LanguageCatalogue::LanguageCatalogue(const ProgramSettings& settings, const QString& languageName,
                                     bool windowTexts, TFileProblem* problem)
    : windowTexts_(windowTexts) {
    // Filled while the file is opened, and copied out only when the caller passed a place for it.
    TFileProblem found;
    std::unique_ptr<TIniFile> file = OpenLanguageFile(settings, languageName, found);
    ReadMessageTable(*file, messages_);
    file_ = std::move(file);
    if (problem)
        *problem = found;
}

LanguageCatalogue LanguageCatalogue::Current(const ProgramSettings& settings,
                                             TFileProblem* problem) {
    // Window texts come from the file only when LanguageIndex is above zero; the message table is
    // read either way.
    return LanguageCatalogue(settings, settings.LanguageName, settings.LanguageIndex > 0, problem);
}

LanguageCatalogue LanguageCatalogue::Of(const ProgramSettings& settings,
                                        const QString& languageName) {
    // Always takes window texts from the named language and reports no problem.
    return LanguageCatalogue(settings, languageName, true, nullptr);
}

TFormTexts LanguageCatalogue::Texts(const QString& section) const {
    // Without window texts the form texts are given no file.
    return TFormTexts(windowTexts_ ? file_ : nullptr, section);
}

// Unlike Texts, this ignores windowTexts_ and always looks in the language file.
std::optional<QString> LanguageCatalogue::Read(const QString& section, const QString& key) const {
    return TFormTexts(file_, section).Read(key);
}

} // namespace kx5n
