#pragma once
// Applies a language file to one window: captions, hints, column titles and list items by
// component name (objectName), in creation order.

#include <QString>

class QWidget;

namespace kx5n {

// The dynamic property "tag" of a list: kTagNoTranslate keeps its items, kTagFirstOnly
// translates only item 0.
inline constexpr int kTagNoTranslate = -2;
inline constexpr int kTagFirstOnly = -3;

// Section: the form's objectName. lists says whether combo box items are translated. Returns 1.
int TranslateForm(QWidget* form, const QString& languageName, bool lists);

} // namespace kx5n
