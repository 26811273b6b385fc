/*
 * An About box of fixed size: an icon, a column of six labels, and a read-only text box filled
 * from three hidden labels. FormShow translates every label from the current language file, then
 * sets the title and copies the hidden labels' translated texts into the text box. Any mouse press
 * on the dialog's background or on a label accepts and closes the box, while a press on the icon
 * is swallowed.
 */
#include "TfFrmAbout.h"

#include "Globals.h"
#include "common/TranslateForm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kx5n {

TfFrmAbout::TfFrmAbout(QWidget* parent) : TFormDialog(parent) {
    setObjectName(QStringLiteral("fFrmAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    QFont font(QStringList{QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(13);
    setFont(font);
    // The fixed size, together with the fixed-size window hint, keeps the user from resizing the
    // box.
    setFixedSize(408, 269);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    // Filtered so that eventFilter can swallow presses on the icon instead of closing the box.
    Image1->installEventFilter(this);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    const char* names[] = {"Label1", "Label2", "Label3", "Label8", "Label4", "Label9"};
    // These captions are replaced in FormShow, once TranslateForm applies the language file's
    // texts.
    const char* captions[] = {"1", "2", "3", "4", "5", "6"};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QLatin1String(captions[i]), this);
        label->setObjectName(QLatin1String(names[i]));
        label->setWordWrap(true);
        label->installEventFilter(this);
        column->addWidget(label);
    }

    // Hidden texts that only feed the text box, so they are translatable like the rest.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->hide();
    aboutLineOne = new QLabel(QStringLiteral("7"), panel);
    aboutLineOne->setObjectName(QStringLiteral("Label5"));
    aboutLineTwo = new QLabel(QStringLiteral("8"), panel);
    aboutLineTwo->setObjectName(QStringLiteral("Label6"));
    aboutNote = new QLabel(QStringLiteral("9"), panel);
    aboutNote->setObjectName(QStringLiteral("Label7"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(column, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo1, 1);
}

void TfFrmAbout::FormShow() {
    Image1->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    // Every label comes from the language file, whichever language is current.
    TranslateForm(this, gAll.LanguageName, false);
    setWindowTitle(gAll.ProductName + gAll.VersionText);
    // Cleared first, so that showing the box again does not append the lines a second time.
    Memo1->clear();
    Memo1->appendPlainText(aboutLineOne->text());
    Memo1->appendPlainText(aboutLineTwo->text());
    Memo1->appendPlainText(QString());
    Memo1->appendPlainText(aboutNote->text());
}

void TfFrmAbout::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    FormMouseDown();
}

bool TfFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on the icon is swallowed: only the background and the labels close the box.
        if (watched != Image1)
            FormMouseDown();
        // Returning true consumes every press on a filtered widget, so no further handler sees it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfFrmAbout::FormMouseDown() {
    accept();
}

} // namespace kx5n
