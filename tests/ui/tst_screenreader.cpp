// What a screen reader announces: every control that takes the focus, in every window and in
// both shipped languages, has a name, and not one that merely repeats its value ("None",
// "Narrow"). Names are read through QAccessible as a reader gets them; on Linux a list is
// announced by the label it is linked to, which counts as its name.

#include "Announced.h"
#include "EveryWindow.h"
#include "MainFrmRig.h"
#include "SysInfo.h"
#include "TestMain.h"
#include "app/AboutDialog.h"
#include "app/CompareDialog.h"
#include "app/CsvImportDialog.h"
#include "app/CsvReportDialog.h"
#include "app/LanguageDialog.h"
#include "common/TranslateForm.h"
#include "editors/channels/BatchEditWindow.h"
#include "editors/channels/ChannelFormWindow.h"
#include "editors/channels/ChannelGridWindow.h"
#include "editors/channels/FrequencyChannelWindow.h"
#include "editors/channels/TonePickerDialog.h"
#include "editors/info/ModelDialog.h"
#include "editors/info/RadioInfoWindow.h"
#include "editors/settings/FmRadioWindow.h"
#include "editors/settings/KeyFunctionWindow.h"
#include "editors/settings/OptionalFunctionWindow.h"
#include "editors/settings/ScanWindow.h"
#include "editors/settings/VoxFunctionWindow.h"
#include "link/PortDialog.h"
#include "link/ReadRadioDialog.h"
#include "link/TestFrequencyDialog.h"
#include "link/WriteRadioDialog.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace kx5n;
using namespace kx5n::test;

namespace {

const QString kReaderResources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");

// Controls whose value a reader speaks after the name: a list, a text field, a number.
bool HasValue(QAccessibleInterface* control) {
    const QAccessible::Role role = control->role();
    return role == QAccessible::ComboBox || role == QAccessible::EditableText ||
           role == QAccessible::SpinBox;
}

// "objectName: why" for each focusable control on view without a proper name.
QStringList Unnamed(QWidget* window) {
    QStringList faults;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        // A child window is announced by its title, which each editor sets.
        if (face == nullptr || face->role() == QAccessible::Client ||
            face->role() == QAccessible::ScrollBar || qobject_cast<QMdiSubWindow*>(control))
            continue;
        const QString name = AnnouncedName(face);
        const QString value = face->text(QAccessible::Value);
        const QString who = window->objectName() + QLatin1Char('/') + control->objectName() +
                            QLatin1Char(' ') +
                            QString::fromLatin1(control->metaObject()->className());
        if (name.trimmed().isEmpty())
            faults << who + QStringLiteral(": no name");
        else if (HasValue(face) && name == value)
            faults << who + QStringLiteral(": named by its value \"%1\"").arg(value);
    }
    return faults;
}

// A control kept out of sight: it, or a box around it inside window, is hidden, and is no page of
// a set of tabs nor a piece of the toolkit's own, which shows on need (scroll buttons of a tab
// bar, a toolbar's overflow button).
QWidget* HiddenFor(QWidget* control, const QWidget* window) {
    QWidget* hidden = nullptr;
    for (QWidget* w = control; w && w != window && !w->isWindow(); w = w->parentWidget()) {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            return nullptr;
        if (!hidden && w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            hidden = w;
    }
    return hidden;
}

// Controls that are hidden when a window opens and shown while it does something.
const QStringList kShownOnDemand = {
    QStringLiteral("pbFind"),    // the search for the radio's port, while it runs
    QStringLiteral("lbFind"),    // its outcome
    QStringLiteral("TreePanel"), // hidden and shown from the View menu
};

// "objectName: why" for each node of the accessible tree under face that is never shown: a
// hidden control, a hidden item of a menu. Popup menus are walked although they are closed.
void NeverShownIn(QAccessibleInterface* face, const QWidget* window, const QString& path,
                  QStringList& faults) {
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child == nullptr)
            continue;
        QObject* object = child->object();
        const QString name = object ? object->objectName() : QString();
        const QString here =
            path + QLatin1Char('/') + (name.isEmpty() ? child->text(QAccessible::Name) : name);
        if (auto* action = qobject_cast<QAction*>(object); action && !action->isVisible()) {
            faults << here + QStringLiteral(": hidden menu item");
            continue;
        }
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            QWidget* hidden = HiddenFor(widget, window);
            if (hidden && !kShownOnDemand.contains(hidden->objectName())) {
                faults << here + QStringLiteral(": hidden ") +
                              QString::fromLatin1(widget->metaObject()->className());
                continue;
            }
        }
        NeverShownIn(child, window, here, faults);
    }
}

} // namespace

class TestScreenReader : public QObject, private MainFrmRig {
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void everyFocusableControlIsNamed_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("Chinese") << QStringLiteral("Chinese");
    }
    void everyFocusableControlIsNamed() {
        QFETCH(QString, language);
        for (const char* name : {"English.Ini", "Chinese.Ini", "SysInfo.Ini"})
            QVERIFY(QFile::copy(kReaderResources + QLatin1String(name), Path(QLatin1String(name))));
        Start();
        if (language != QStringLiteral("English")) {
            AppSettings().LanguageIndex = 1;
            AppSettings().LanguageName = language;
            LoadCurrentLanguage();
            TranslateForm(frm.get(), Context().Catalogue, true);
            frm->BuildTree();
        }
        SetPortProbe([] { return QStringList{QStringLiteral("COM2")}; });
        PortDialog port(Context());
        EveryWindow every(Context());
        const QList<QWidget*> windows = QList<QWidget*>{frm.get(), &port} + every.All();
        QStringList faults;
        for (QWidget* window : windows) {
            if (window != frm.get()) {
                TranslateIfChosen(window, AppSettings(), Context().Catalogue, true);
                window->show();
            }
            faults << Unnamed(window);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // What a window never shows is not in its accessible tree, where a reader would list it as
    // "not showing": the lists that only hold texts, controls a model lacks, hidden menu items.
    void neverShownControlsAreNotAnnounced() {
        Start();
        SetPortProbe([] { return QStringList{QStringLiteral("COM2")}; });
        PortDialog port(Context());
        EveryWindow every(Context());
        QStringList faults;
        for (QWidget* window : QList<QWidget*>{frm.get(), &port} + every.All()) {
            if (window != frm.get())
                window->show();
            // The port buttons, added when the dialog is shown, show when the events are
            // processed (before the read and write dialogs start their timers).
            if (window == &port)
                QCoreApplication::processEvents();
            NeverShownIn(QAccessible::queryAccessibleInterface(window), window,
                         window->objectName(), faults);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The button that hides the command tree shows only "X": it is announced by its hint.
    void signButtonsAreNamedByTheirHint() {
        Start();
        auto* hide = frm->findChild<QToolButton*>(QStringLiteral("TreeHide"));
        QVERIFY(hide);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(hide);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Hide the command tree"));
    }
};

KX5N_TEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
