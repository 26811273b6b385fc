#pragma once
// Applies a language file to one window: captions, hints, column titles and list items by
// component name (objectName), in creation order.

#include "SettingsTable.h"

#include <QString>

class QWidget;

namespace kx5n {

struct ProgramSettings;

// A list's dynamic property "tag" holds kTagNoTranslate or kTagFirstOnly (SettingsTable.h).

// Section: the form's objectName. lists says whether combo box items are translated. Returns 1.
int TranslateForm(QWidget* form, const ProgramSettings& settings, const QString& languageName,
                  bool lists);

// TranslateForm with the current language, when it is not the first (whose texts the windows
// carry themselves).
void TranslateIfChosen(QWidget* form, const ProgramSettings& settings, bool lists);

} // namespace kx5n
