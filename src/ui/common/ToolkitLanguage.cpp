#include "ToolkitLanguage.h"

#include "Globals.h"
#include "IniFile.h"
#include "SysInfo.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace kx5n {

namespace {

std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QLocale& AppliedLocale() {
    static QLocale locale;
    return locale;
}

} // namespace

QLocale ToolkitLocale() {
    return AppliedLocale();
}

bool ApplyToolkitLanguage(const ProgramSettings& settings, const QString& languageName) {
    if (Installed()) {
        QCoreApplication::removeTranslator(Installed().get());
        Installed().reset();
    }
    const TIniFile file(LanguageFilePath(settings, languageName));
    const QString locale =
        file.ReadString(QStringLiteral("Language"), QStringLiteral("Locale"), QString());
    AppliedLocale() = locale.isEmpty() ? QLocale() : QLocale(locale);
    if (locale.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    Installed() = std::move(translator);
    return true;
}

} // namespace kx5n
