#pragma once
// Screen readers follow the active window. When a dialog closes, the window it returns to is made
// active again, and announced so, when the window system did not do it: the toolkit loses the
// activation when a dialog closes while a pop-up of its own is open (the file dialog's completion
// list), and a reader then says nothing until the user switches windows and back.

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace kx5n {

class ActiveWindowKeeper : public QObject {
    Q_OBJECT
public:
    // Watches every dialog of the application while it lives; home is the window that a dialog
    // returns to when no other dialog is open.
    explicit ActiveWindowKeeper(QWidget* home);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckReturn();

    QPointer<QWidget> home_;
    QPointer<QWidget> activated_; // what the window system activated since the dialog closed
    bool opened_ = false;         // a window was opened since the dialog closed
    QTimer settle_;               // how long the window system has to activate a window itself
};

} // namespace kx5n
