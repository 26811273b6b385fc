#include "MessageBox.h"

#include "LanguageCatalogue.h"
#include "MessageText.h"
#include "UiContext.h"
#include "UiServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace kx5n {

namespace {

// A box takes the focus from the control the user was working in; that control gets it back, so
// that the next keys reach it. One that went away meanwhile (a cell editor closed by the store
// that showed the box) leaves its window with the focus.
class FocusReturn {
public:
    FocusReturn() : control_(QApplication::focusWidget()), window_(QApplication::activeWindow()) {}
    ~FocusReturn() {
        if (control_ && control_->isVisible()) {
            if (QWidget* top = control_->window(); top != QApplication::activeWindow())
                top->activateWindow();
            control_->setFocus(Qt::OtherFocusReason);
        } else if (window_ && window_->isVisible()) {
            window_->activateWindow();
        }
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> control_;
    QPointer<QWidget> window_;
};

// Boxes sit over the window the user is working in, so they stay modal to it.
QWidget* BoxParent() {
    return QApplication::activeWindow();
}

// The caption, the text and its details, plain: nothing in a message is taken for markup.
void SetUpBox(QMessageBox& box, const QString& caption, const QString& text,
              const QString& details) {
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (!details.isEmpty())
        box.setDetailedText(details);
}

} // namespace

// A message may repeat a file name or a value typed or read: its control characters show as
// escapes, and nothing in it is taken for markup.
int ShowMessageBox(const TUiServices& services, const QString& caption, const QString& message,
                   int kind, const QString& moreText, int defaultButton) {
    if (kind != kMsgInfo && kind != kMsgQuestion)
        return 1;
    const QString text = VisibleMessage(message);
    const QString details = VisibleMessage(moreText);
    const FocusReturn focus;
    if (services.MessageBox)
        return services.MessageBox(caption, text, kind, details, defaultButton);

    QMessageBox box(BoxParent());
    SetUpBox(box, caption, text, details);
    if (kind == kMsgInfo) {
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return 1;
    }
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(defaultButton == kMsgNo ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Closing the box any other way than Yes is a No: nothing is forced without a clear answer.
    return box.exec() == QMessageBox::Yes ? kMsgYes : kMsgNo;
}

int AskChoice(const TUiServices& services, const QString& caption, const QString& message,
              const QString& yesText, const QString& noText, const QString& moreText,
              int defaultButton) {
    const QString text = VisibleMessage(message);
    const QString details = VisibleMessage(moreText);
    const FocusReturn focus;
    if (services.MessageBox)
        return services.MessageBox(caption, text, kMsgQuestion, details, defaultButton);

    QMessageBox box(BoxParent());
    SetUpBox(box, caption, text, details);
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    QPushButton* no = box.addButton(noText, QMessageBox::NoRole);
    QPushButton* preferred = defaultButton == kMsgNo ? no : yes;
    box.setDefaultButton(preferred);
    box.setEscapeButton(preferred);
    box.exec();
    return box.clickedButton() == no ? kMsgNo : kMsgYes;
}

bool ConfirmRisky(const TUiContext& context, const QString& text) {
    return ShowMessageBox(context.Services, context.Catalogue.Messages().Confirmation, text,
                          kMsgQuestion, QString(), kMsgNo) == kMsgYes;
}

void ShowErrorBox(const TUiServices& services, const QString& message, const QString& moreText) {
    const QString caption = QString::fromLatin1(kApplicationTitle);
    const QString text = VisibleMessage(message);
    const QString details = VisibleMessage(moreText);
    const FocusReturn focus;
    if (services.MessageBox) {
        services.MessageBox(caption, text, 0, details, kMsgYes);
        return;
    }
    QMessageBox box(BoxParent());
    SetUpBox(box, caption, text, details);
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace kx5n
