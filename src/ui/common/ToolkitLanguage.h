#pragma once
// The toolkit's own texts (Yes and No of message boxes, the file dialogs, edit menus) follow the
// language file: its key Locale in section "Language" ("zh_CN") names the toolkit translation.

#include <QLocale>
#include <QString>

namespace kx5n {

struct ProgramSettings;

// Installs the toolkit translation for the language file of languageName, replacing the one
// installed before. Without a Locale key, or without that translation on the machine, the
// toolkit keeps its English texts. True when a translation was installed.
bool ApplyToolkitLanguage(const ProgramSettings& settings, const QString& languageName);

// The locale of the language applied last (its dates and sizes in the file dialogs); the
// default locale before any, or when the language file names none. Numbers the user types keep
// the default locale.
QLocale ToolkitLocale();

} // namespace kx5n
