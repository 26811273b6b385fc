#include "MessageBox.h"

#include "MessageText.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace kx5n {

namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

// Boxes sit over the window the user is working in, so they stay modal to it.
QWidget* BoxParent() {
    return QApplication::activeWindow();
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

// A message may repeat a file name or a value typed or read: its control characters show as
// escapes, and nothing in it is taken for markup.
int ShowMessageBox(const QString& caption, const QString& message, int kind,
                   const QString& moreText) {
    if (kind != kMsgInfo && kind != kMsgQuestion)
        return 1;
    const QString text = VisibleMessage(message);
    const QString details = VisibleMessage(moreText);
    if (Handler())
        return Handler()(caption, text, kind, details);

    QMessageBox box(BoxParent());
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (!details.isEmpty())
        box.setDetailedText(details);
    if (kind == kMsgInfo) {
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return 1;
    }
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Closing the box any other way than Yes is a No: nothing is forced without a clear answer.
    return box.exec() == QMessageBox::Yes ? kMsgYes : kMsgNo;
}

void ShowErrorBox(const QString& message, const QString& moreText) {
    const QString caption = QString::fromLatin1(kApplicationTitle);
    const QString text = VisibleMessage(message);
    const QString details = VisibleMessage(moreText);
    if (Handler()) {
        Handler()(caption, text, 0, details);
        return;
    }
    QMessageBox box(BoxParent());
    box.setWindowTitle(caption);
    box.setIcon(QMessageBox::Critical);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace kx5n
