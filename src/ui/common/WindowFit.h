#pragma once
// Where a window opens and what has the focus when it does: every window opens wholly inside the
// area it is shown in (its screen, or the workspace for a child window), at every scale, and
// puts the focus on its first control, so that keys typed at once are not lost.

#include <QRect>

class QWidget;

namespace kx5n {

// The part of its screen a top-level window may cover (without panels and docks).
QRect ScreenArea(const QWidget* window);

// Makes form's frame (form itself when it is a window, else its child-window frame) no larger
// than area and moves it wholly inside it. A form whose controls cannot shrink that far gets a
// scroll area around everything but its button row, so its buttons stay in sight.
void FitInto(QWidget* form, const QRect& area);

// The focus to form's first control in its tab order that is shown and enabled; the form itself
// when it has none.
void FocusFirstControl(QWidget* form);

} // namespace kx5n
