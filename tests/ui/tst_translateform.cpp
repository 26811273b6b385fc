// TranslateForm over a window holding one control of every kind it knows, with a small
// language file: captions, hints, list items by tag, grid titles, and keys that are missing.

#include "LanguageCatalogue.h"
#include "ProgramSettings.h"
#include "TestMain.h"
#include "common/TranslateForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace kx5n;

namespace {

// The language every test loads unless it names another; missingFileChangesNothing passes
// "Nowhere" instead to get a language with no file.
const QString kLanguage = QStringLiteral("Testish");

// Builds the catalogue from the settings, whose ProgramDir initTestCase points at the test data,
// so it must not be called before initTestCase has run.
LanguageCatalogue Catalogue(const ProgramSettings& settings, const QString& language = kLanguage) {
    return LanguageCatalogue::Of(settings, language);
}

// Creates a T under parent, names it so both findChild and the language file's keys can reach it,
// and appends it to the parent's layout; the parent needs a layout set before this call.
template <typename T> T* Make(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(w);
    return w;
}

// Every combo gets the same three items, Off, 30 and 60, plus a chosen current index so the tests
// can check that translating the items leaves the selection where it was.
QComboBox* MakeCombo(QWidget* parent, const char* name, int tag, int current) {
    auto* combo = Make<QComboBox>(parent, name);
    combo->addItems({QStringLiteral("Off"), QStringLiteral("30"), QStringLiteral("60")});
    combo->setCurrentIndex(current);
    // A tag of 0 sets no "tag" property at all, which is how cbAll gets translated item by item.
    if (tag != 0)
        combo->setProperty("tag", tag);
    return combo;
}

// Each grid has two rows and columns titled by letter; rowHeader decides whether the vertical
// header is shown, which shifts how language keys map to columns.
QTableWidget* MakeGrid(QWidget* parent, const char* name, int columns, bool rowHeader, int tag) {
    auto* grid = Make<QTableWidget>(parent, name);
    grid->setColumnCount(columns);
    grid->setRowCount(2);
    QStringList titles;
    for (int c = 0; c < columns; ++c)
        titles << QString(QChar(u'A' + c));
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->setVisible(rowHeader);
    if (tag != 0)
        grid->setProperty("tag", tag);
    return grid;
}

// The window every test translates; built anew for each so no test sees another's result.
std::unique_ptr<QWidget> MakeForm() {
    auto form = std::make_unique<QWidget>();
    // The form's object name is the section the language file is read from; sectionIsTheFormName
    // renames it to show that another section is not used.
    form->setObjectName(QStringLiteral("fTest"));
    form->setWindowTitle(QStringLiteral("Test window"));
    // The layout has to exist before Make is called, since Make adds each control to
    // form->layout().
    new QVBoxLayout(form.get());
    Make<QLabel>(form.get(), "La1")->setText(QStringLiteral("Label"));
    Make<QPushButton>(form.get(), "btnGo")->setText(QStringLiteral("&Go"));
    Make<QCheckBox>(form.get(), "chkWide")->setText(QStringLiteral("Wide"));
    Make<QRadioButton>(form.get(), "rbHigh")->setText(QStringLiteral("High"));
    // The language file has no key for LMissing, so captions expects "Kept" to survive.
    Make<QLabel>(form.get(), "LMissing")->setText(QStringLiteral("Kept"));
    // LEmpty has a key with an empty value, which replaces "Was" with an empty text rather than
    // being treated as missing.
    Make<QLabel>(form.get(), "LEmpty")->setText(QStringLiteral("Was"));

    auto* box = Make<QGroupBox>(form.get(), "gbBox");
    box->setTitle(QStringLiteral("Box"));
    new QVBoxLayout(box);
    // The tab widget sits inside the group box, so the pages and LInner are reached only through
    // two levels of containers.
    auto* tabs = Make<QTabWidget>(box, "pcPages");
    for (const char* name : {"tsFirst", "tsSecond"}) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(page);
        // The tab text is the page name without its two-letter prefix: "tsSecond".mid(2) gives
        // "Second", which stays as is because tsSecond has no key.
        tabs->addTab(page, QString::fromLatin1(name).mid(2));
    }
    Make<QLabel>(tabs->widget(0), "LInner")->setText(QStringLiteral("Inner"));

    // The action is parented to the form but added to no widget; findChild still finds it because
    // it is a QObject child of the form.
    auto* open = new QAction(QStringLiteral("&Open"), form.get());
    open->setObjectName(QStringLiteral("nOpen"));
    open->setToolTip(QStringLiteral("Open a file"));
    open->setStatusTip(QStringLiteral("Open a file"));
    auto* menu = new QMenu(QStringLiteral("&File"), form.get());
    menu->setObjectName(QStringLiteral("nFile"));
    // nSave is a child of the menu, not of the form, so finding it checks that translation walks
    // into menus.
    auto* save = new QAction(QStringLiteral("&Save"), menu);
    save->setObjectName(QStringLiteral("nSave"));
    save->setToolTip(QStringLiteral("Save it"));
    menu->addAction(save);
    // Only the tool tip is set here; the test expects both its tool tip and its status tip to come
    // from the language file.
    auto* tool = Make<QToolButton>(form.get(), "tbRead");
    tool->setText(QStringLiteral("Read"));
    tool->setToolTip(QStringLiteral("old hint"));

    // cbOff carries kTagFirstOnly and starts on index 2, cbAll has no tag and starts on 1, and
    // cbKeep carries kTagNoTranslate.
    MakeCombo(form.get(), "cbOff", kTagFirstOnly, 2);
    MakeCombo(form.get(), "cbAll", 0, 1);
    MakeCombo(form.get(), "cbKeep", kTagNoTranslate, 0);
    auto* list = Make<QListWidget>(form.get(), "lbList");
    list->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    // Row 1 is selected so listBoxes can check the selection survives the items being rewritten.
    list->setCurrentRow(1);
    auto* keep = Make<QListWidget>(form.get(), "lbKeep");
    keep->addItems({QStringLiteral("One")});
    keep->setProperty("tag", kTagNoTranslate);

    // gvData shows a row header and has four columns, gvPlain hides it with three, and gvKeep is
    // tagged not to be translated.
    MakeGrid(form.get(), "gvData", 4, true, 0);
    MakeGrid(form.get(), "gvPlain", 3, false, 0);
    MakeGrid(form.get(), "gvKeep", 3, true, kTagNoTranslate);
    return form;
}

// Aborts the whole run through qFatal when the name is not found, so a mistyped name stops the
// tests instead of dereferencing a null pointer.
template <typename T> T* TranslateFind(QWidget* form, const QString& name) {
    T* found = form->findChild<T*>(name);
    if (!found)
        qFatal("no %s in the test window", qPrintable(name));
    return found;
}

// Joins the items with '|' so one comparison checks every item and their order, for example
// "Off|30|60".
QString ItemsOf(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items.join(QLatin1Char('|'));
}

QString ItemsOf(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items.join(QLatin1Char('|'));
}

// The caption of whatever kind of control carries the name.
QString CaptionOf(QWidget* form, const QString& name) {
    // findChild searches only below the form, so the form's own name is checked first and answered
    // with its window title.
    if (name == form->objectName())
        return form->windowTitle();
    QObject* object = form->findChild<QObject*>(name);
    if (auto* label = qobject_cast<QLabel*>(object))
        return label->text();
    // QAbstractButton covers the push button, check box and radio button alike.
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(object))
        return group->title();
    // Any other widget is taken as a tab page; this cast comes last because labels, buttons and
    // group boxes are widgets too. A name that is not found gives a null object, fails every cast
    // and ends in qFatal.
    if (auto* page = qobject_cast<QWidget*>(object)) {
        auto* tabs = TranslateFind<QTabWidget>(form, QStringLiteral("pcPages"));
        return tabs->tabText(tabs->indexOf(page));
    }
    qFatal("no caption for %s", qPrintable(name));
}

} // namespace

// Each test builds a fresh form and translates it with the catalogue for the test data.
class TestTranslateForm : public QObject {
    Q_OBJECT

    ProgramSettings settings_; // the language files of the test data

private slots:
    // The trailing slash matters if the catalogue appends the language file name directly to
    // ProgramDir.
    void initTestCase() { settings_.ProgramDir = QStringLiteral(KX5N_TEST_DATA "/lang/"); }

    void captions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Each row names one control and the caption it must have after translation; the last
        // three rows cover a key missing from the file and a key whose value is empty.
        QTest::newRow("form caption") << "fTest"
                                      << "Testfenster";
        QTest::newRow("label") << "La1"
                               << "Etikett";
        QTest::newRow("button") << "btnGo"
                                << "&Los";
        QTest::newRow("check box") << "chkWide"
                                   << "Breit";
        QTest::newRow("radio button") << "rbHigh"
                                      << "Hoch";
        QTest::newRow("group box") << "gbBox"
                                   << "Rahmen";
        QTest::newRow("tab page") << "tsFirst"
                                  << "Erste Seite";
        QTest::newRow("tab page without key") << "tsSecond"
                                              << "Second";
        QTest::newRow("label nested in a page") << "LInner"
                                                << "Innen";
        QTest::newRow("missing key keeps the text") << "LMissing"
                                                    << "Kept";
        QTest::newRow("empty value is a text") << "LEmpty"
                                               << "";
    }
    void captions() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        auto form = MakeForm();
        // TranslateForm returns 1 here and also when no language file exists, so the result alone
        // does not show that a file was read.
        QCOMPARE(TranslateForm(form.get(), Catalogue(settings_), false), 1);
        QCOMPARE(CaptionOf(form.get(), name), expected);
    }

    void menuItemsAndToolButtons() {
        auto form = MakeForm();
        TranslateForm(form.get(), Catalogue(settings_), false);
        auto* open = TranslateFind<QAction>(form.get(), QStringLiteral("nOpen"));
        QCOMPARE(open->text(), QStringLiteral("&Oeffnen"));
        QCOMPARE(open->toolTip(), QStringLiteral("Eine Datei oeffnen"));
        QCOMPARE(open->statusTip(), QStringLiteral("Eine Datei oeffnen"));
        // A caption without a hint key keeps the hint it had.
        auto* save = TranslateFind<QAction>(form.get(), QStringLiteral("nSave"));
        QCOMPARE(save->text(), QStringLiteral("&Sichern"));
        QCOMPARE(save->toolTip(), QStringLiteral("Save it"));
        // The menu's title is looked up by its own object name, nFile.
        QCOMPARE(TranslateFind<QMenu>(form.get(), QStringLiteral("nFile"))->title(),
                 QStringLiteral("&Datei"));
        auto* tool = TranslateFind<QToolButton>(form.get(), QStringLiteral("tbRead"));
        QCOMPARE(tool->text(), QStringLiteral("Lesen"));
        QCOMPARE(tool->toolTip(), QStringLiteral("Vom Funkgeraet lesen"));
        QCOMPARE(tool->statusTip(), QStringLiteral("Vom Funkgeraet lesen"));
    }

    // The lists column is TranslateForm's third argument; with it false no combo is translated
    // whatever its tag, and with it true the tag picks first item only, every item or none.
    void comboLists_data() {
        QTest::addColumn<bool>("lists");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("current");
        QTest::newRow("first only") << true << "cbOff"
                                    << "Aus|30|60" << 2;
        QTest::newRow("every item") << true << "cbAll"
                                    << "Aus|dreissig|sechzig" << 1;
        QTest::newRow("not translated tag") << true << "cbKeep"
                                            << "Off|30|60" << 0;
        QTest::newRow("lists off, first only") << false << "cbOff"
                                               << "Off|30|60" << 2;
        QTest::newRow("lists off, every item") << false << "cbAll"
                                               << "Off|30|60" << 1;
    }
    void comboLists() {
        QFETCH(bool, lists);
        QFETCH(QString, name);
        QFETCH(QString, items);
        QFETCH(int, current);
        auto form = MakeForm();
        TranslateForm(form.get(), Catalogue(settings_), lists);
        auto* combo = TranslateFind<QComboBox>(form.get(), name);
        QCOMPARE(ItemsOf(combo), items);
        // The selection must still be on the same index after the items were rewritten.
        QCOMPARE(combo->currentIndex(), current);
    }

    void listBoxes_data() {
        QTest::addColumn<bool>("lists");
        QTest::newRow("lists on") << true;
        QTest::newRow("lists off") << false;
    }
    // List boxes are translated whether lists is true or false, unlike combos; "Three" has no key
    // and stays.
    void listBoxes() {
        QFETCH(bool, lists);
        auto form = MakeForm();
        TranslateForm(form.get(), Catalogue(settings_), lists);
        auto* list = TranslateFind<QListWidget>(form.get(), QStringLiteral("lbList"));
        QCOMPARE(ItemsOf(list), QStringLiteral("Eins|Zwei|Three"));
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(ItemsOf(TranslateFind<QListWidget>(form.get(), QStringLiteral("lbKeep"))),
                 QStringLiteral("One"));
    }

    // The language file counts grid columns from the fixed first column: with a row header
    // shown, key 1 is the first model column; without, model column 0 is the fixed one.
    void gridTitles_data() {
        // Worked through for gvData: column 0 takes key 1 ("Nummer"), column 1 has no key 2 and
        // keeps "B", column 3 has no key and keeps "D".
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("row header: key 1") << "gvData" << 0 << "Nummer";
        QTest::newRow("row header: key 2 missing") << "gvData" << 1 << "B";
        QTest::newRow("row header: key 3") << "gvData" << 2 << "Ton";
        QTest::newRow("row header: last column") << "gvData" << 3 << "D";
        QTest::newRow("no row header: fixed column") << "gvPlain" << 0 << "A";
        QTest::newRow("no row header: key 1") << "gvPlain" << 1 << "Eins";
        QTest::newRow("no row header: key 2") << "gvPlain" << 2 << "Zwei";
        QTest::newRow("not translated tag") << "gvKeep" << 0 << "A";
    }
    void gridTitles() {
        QFETCH(QString, name);
        QFETCH(int, column);
        QFETCH(QString, expected);
        auto form = MakeForm();
        TranslateForm(form.get(), Catalogue(settings_), false);
        auto* grid = TranslateFind<QTableWidget>(form.get(), name);
        // setHorizontalHeaderLabels created a header item for every column, so
        // horizontalHeaderItem never returns null here.
        QCOMPARE(grid->horizontalHeaderItem(column)->text(), expected);
    }

    void missingFileChangesNothing() {
        auto form = MakeForm();
        // With lists on and no file, the call still returns 1 and every caption, hint, combo item
        // and grid title below keeps its original text.
        QCOMPARE(TranslateForm(form.get(), Catalogue(settings_, QStringLiteral("Nowhere")), true),
                 1);
        QCOMPARE(form->windowTitle(), QStringLiteral("Test window"));
        QCOMPARE(CaptionOf(form.get(), QStringLiteral("La1")), QStringLiteral("Label"));
        QCOMPARE(TranslateFind<QAction>(form.get(), QStringLiteral("nOpen"))->toolTip(),
                 QStringLiteral("Open a file"));
        QCOMPARE(ItemsOf(TranslateFind<QComboBox>(form.get(), QStringLiteral("cbAll"))),
                 QStringLiteral("Off|30|60"));
        QCOMPARE(TranslateFind<QTableWidget>(form.get(), QStringLiteral("gvData"))
                     ->horizontalHeaderItem(0)
                     ->text(),
                 QStringLiteral("A"));
    }

    // Another window's section does not leak into this one.
    void sectionIsTheFormName() {
        auto form = MakeForm();
        // The rename must come before translation; La1 has a key under fTest, yet it keeps "Label"
        // here.
        form->setObjectName(QStringLiteral("fOther"));
        TranslateForm(form.get(), Catalogue(settings_), true);
        QCOMPARE(CaptionOf(form.get(), QStringLiteral("La1")), QStringLiteral("Label"));
    }
};

// The test class is declared with Q_OBJECT inside this .cpp, so its moc output is included right
// after this line.
KX5N_TEST_MAIN(TestTranslateForm)
#include "tst_translateform.moc"
