#pragma once
// The toolkit's own texts (Yes and No of message boxes, the file dialogs, edit menus) follow the
// language file: its key Locale in section "Language" ("zh_CN") names the toolkit translation.

#include <QLocale>
#include <QString>

#include <memory>

class QTranslator;

namespace kx5n {

class LanguageCatalogue;
struct ProgramSettings;

// The toolkit translation of the program's language, installed in the application while this
// object holds it; the main window keeps one.
class ToolkitLanguage {
public:
    ToolkitLanguage();
    ~ToolkitLanguage();
    ToolkitLanguage(const ToolkitLanguage&) = delete;
    ToolkitLanguage& operator=(const ToolkitLanguage&) = delete;

    // Installs the toolkit translation for the language file of languageName (in settings'
    // program folder), replacing the one installed before. Without a Locale key, or without that
    // translation on the machine, the toolkit keeps its English texts. True when a translation
    // was installed.
    bool Apply(const ProgramSettings& settings, const QString& languageName);

private:
    std::unique_ptr<QTranslator> translator_;
};

// The locale of catalogue's language (its dates and sizes in the file dialogs); the default
// locale when the language file names none. Numbers the user types keep the default locale.
QLocale ToolkitLocale(const LanguageCatalogue& catalogue);

} // namespace kx5n
