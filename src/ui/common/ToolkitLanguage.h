#pragma once
// The toolkit's own texts (Yes and No of message boxes, the file dialogs, edit menus) follow the
// language file: its key Locale in section "Language" ("zh_CN") names the toolkit translation.

#include <QString>

namespace kx5n {

// Installs the toolkit translation for the language file of languageName, replacing the one
// installed before. Without a Locale key, or without that translation on the machine, the
// toolkit keeps its English texts. True when a translation was installed.
bool ApplyToolkitLanguage(const QString& languageName);

} // namespace kx5n
