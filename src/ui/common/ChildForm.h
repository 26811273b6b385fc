#pragma once
// The editors' common pattern, as FormDialog is the dialogs': FormShow runs once, the first time
// the window is shown, and every editor opens at the same place in the workspace.

#include "EditorHost.h"
#include "UiContext.h"

#include <QWidget>

namespace kx5n {

class TALL;
class TLanguage;

class ChildForm : public QWidget, public TChildWindow {
public:
    explicit ChildForm(const TUiContext& context, QWidget* parent = nullptr)
        : QWidget(parent), context_(context) {}

    // Closes the window: in the workspace its frame, which closes and frees it.
    void CloseFrame();

protected:
    void showEvent(QShowEvent* event) override;
    virtual void FormShow() = 0;
    bool Shown() const { return shown_; }
    // Moves the window's frame in the workspace (the window itself when it has none) to where
    // every editor opens.
    void PlaceInWorkspace();

    // The configuration of the document this window edits.
    TALL& Config() const;
    // The message table of the language the catalogue handed in holds.
    const TLanguage& Messages() const;

    // What the main window handed this window: the document it edits and the rest.
    const TUiContext context_;

private:
    bool shown_ = false;
};

} // namespace kx5n
