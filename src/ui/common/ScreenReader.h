#pragma once
// Names that a screen reader announces for a window's controls: a field is called by its
// label, a button that shows only a sign by its hint, a list or grid by its window.

class QWidget;

namespace kx5n {

// A control that has no label of its own holds in this property the objectName of the control
// whose text names it: the radio button or label in front of it.
inline constexpr const char* kNameFrom = "nameFrom";

// Names every control of form that has a label (its buddy) or a kNameFrom, the text fields
// inside editable lists, buttons that show a sign ("X"), and lists, grids and text boxes without
// a name (by the window's title). Called whenever the
// window is shown or translated, so that the names follow the language.
void NameForScreenReaders(QWidget* form);

// The holder of form's controls that are never shown: lists and switches that carry values the
// window keeps but has no place for, and fields a model does not have. It is a window
// of its own that is never shown, so what it holds is in neither the form's accessible tree nor
// its tab order, while the language file and findChild still reach it. Made on first use.
QWidget* NeverShown(QWidget* form);

} // namespace kx5n
