/*
 * Installs the toolkit's own translation for the chosen language. Apply removes the translator
 * installed before, reads the Locale key from the language file, and loads the matching qtbase
 * translation from the toolkit's translations folder. The object owns the installed translator and
 * removes it when it is destroyed.
 */
#include "ToolkitLanguage.h"

#include "IniFile.h"
#include "LanguageCatalogue.h"
#include "SysInfo.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kx5n {

namespace {
const QString kLanguageSection = QStringLiteral("Language");
const QString kLocaleKey = QStringLiteral("Locale");
} // namespace

ToolkitLanguage::ToolkitLanguage() = default;

ToolkitLanguage::~ToolkitLanguage() {
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

bool ToolkitLanguage::Apply(const ProgramSettings& settings, const QString& languageName) {
    // The old translator goes first, so an Apply that fails leaves the toolkit in English, not in
    // the previous language.
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const TIniFile file(LanguageFilePath(settings, languageName));
    const QString locale = file.ReadString(kLanguageSection, kLocaleKey, QString());
    if (locale.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}

QLocale ToolkitLocale(const LanguageCatalogue& catalogue) {
    const QString locale = catalogue.Read(kLanguageSection, kLocaleKey).value_or(QString());
    return locale.isEmpty() ? QLocale() : QLocale(locale);
}

} // namespace kx5n
