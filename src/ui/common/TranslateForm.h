#pragma once
// Applies a language file to one window: captions, hints, column titles and list items by
// component name (objectName), in creation order.

#include "SettingsTable.h"

#include <QString>

class QWidget;

namespace kx5n {

class LanguageCatalogue;
struct ProgramSettings;

// A list's dynamic property "tag" holds kTagNoTranslate or kTagFirstOnly (SettingsTable.h).

// Section: the form's objectName. Every text of catalogue's file applies, whatever its position
// among the languages. lists says whether combo box items are translated. Returns 1.
int TranslateForm(QWidget* form, const LanguageCatalogue& catalogue, bool lists);

// TranslateForm with the current language's catalogue, when it is not the first (whose texts the
// windows carry themselves).
void TranslateIfChosen(QWidget* form, const ProgramSettings& settings,
                       const LanguageCatalogue& catalogue, bool lists);

} // namespace kx5n
