// The main window's layout as the user left it: its size and place, the command tree shown or
// hidden, and the child windows open, stored in the user's settings at close and brought back at
// the next start.
#include "MainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <iterator>

namespace kx5n {

namespace {

// Kinds are stored by their Edit menu item's name, which stays when the kinds are renumbered.
const TChildWindowRow* RowNamed(const QString& name) {
    const std::span<const TChildWindowRow> rows = ChildWindowRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&name](const TChildWindowRow& r) {
        return name == QLatin1String(r.MenuItem);
    });
    return row == rows.end() ? nullptr : &*row;
}

} // namespace

bool MainWindow::RestoreWindowGeometry() {
    const std::optional<TWindowLayout> layout = user_.WindowLayout();
    // The toolkit moves a window whose screen is gone, or that would lie off every screen, onto
    // a screen that is there.
    return layout && restoreGeometry(layout->Geometry);
}

void MainWindow::StoreWindowLayout() {
    TWindowLayout layout;
    layout.Geometry = saveGeometry();
    layout.TreeVisible = !TreePanel->isHidden();
    // The active window last, so that it is opened last and is active again.
    for (QMdiSubWindow* sub : cxMdi->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        for (int k = 0; k < kChildKinds; ++k) {
            if (children_.at(std::size_t(k)) != sub->widget())
                continue;
            const bool whole = sub->isMaximized() || sub->isMinimized();
            layout.Children.append({QLatin1String(ChildWindowRow(ChildKind(k)).MenuItem),
                                    whole ? QRect() : sub->geometry(), sub->isMaximized()});
        }
    }
    user_.StoreWindowLayout(layout);
}

bool MainWindow::RestoreWorkspace() {
    const std::optional<TWindowLayout> layout = user_.WindowLayout();
    if (!layout)
        return false;
    TreePanel->setVisible(layout->TreeVisible);
    for (const TWindowLayout::Child& child : layout->Children) {
        // A name this version does not know (a later version's window) is left out.
        const TChildWindowRow* row = RowNamed(child.Kind);
        if (!row)
            continue;
        OpenChild(row->Kind);
        QWidget* window = ChildWindow(row->Kind);
        auto* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
        if (!sub)
            continue;
        if (child.Maximized)
            sub->showMaximized();
        else if (!child.Geometry.isEmpty())
            sub->setGeometry(child.Geometry);
    }
    return true;
}

} // namespace kx5n
