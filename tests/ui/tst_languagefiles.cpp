// The language files that ship beside the program: both name the same texts, and every text of
// every window built so far has a key in them, so no window stays half in English when the user
// chooses Chinese.

#include "ChannelRows.h"
#include "EveryWindow.h"
#include "IniFile.h"
#include "MainFrmRig.h"
#include "SysInfo.h"
#include "TestMain.h"
#include "app/AboutDialog.h"
#include "app/CompareDialog.h"
#include "app/CsvImportDialog.h"
#include "app/CsvReportDialog.h"
#include "app/LanguageDialog.h"
#include "common/ToolkitLanguage.h"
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
#include "link/ReadRadioDialog.h"
#include "link/TestFrequencyDialog.h"
#include "link/WriteRadioDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QRegularExpression>

#include <map>
#include <set>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// Keys reads the files from this folder beside the test data, and chineseTranslatesTheMainWindow
// copies them from here into Path(), where the program looks for them.
const QString kLanguageResources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");

// Section name to the keys it holds, as a person reading the file sees them.
using KeyMap = std::map<QString, std::set<QString>>;

// Parses an ini file as plain text rather than through the program's own reader, so the test sees
// what a person editing the file sees. Keys that appear before any section header are filed under
// the empty section name. A key written twice collapses into one entry of its set.
KeyMap Keys(const QString& file) {
    KeyMap keys;
    const QStringList lines =
        QString::fromUtf8(ReadFile(kLanguageResources + file)).split(QLatin1Char('\n'));
    QString section;
    // The loop takes each line by value, so trimming it leaves the list unchanged.
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A section name is the text between '[' and the first ']'; for example "[fSetPort]"
            // gives "fSetPort".
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            // Registers the section even when it holds no keys, so that an empty section still
            // counts when the two files' section totals are compared.
            keys[section];
        } else {
            // The key is the text before the first '='; for example "lbName.Caption=Port:" gives
            // "lbName.Caption". A line with no '=' makes indexOf return -1, and left(-1) keeps the
            // whole line, so the whole line becomes the key.
            keys[section].insert(line.left(line.indexOf(QLatin1Char('='))));
        }
    }
    return keys;
}

// The keys a window's translation looks up for the texts it shows: captions of labels,
// buttons, group boxes, menus and menu items, hints of menu items and tool buttons. The port
// buttons are named after lbName and the port number, not by keys of their own.
QStringList TextKeys(QWidget* form) {
    // This matches only cxPort followed by digits, such as cxPort3, and not names such as
    // cxPortName. It is compiled once for all calls.
    static const QRegularExpression portButton(QStringLiteral("^cxPort\\d+$"));
    QStringList keys;
    for (QObject* o : form->findChildren<QObject*>()) {
        const QString name = o->objectName();
        // Objects without a name are skipped, because every key is built from the object's name.
        if (name.isEmpty() || portButton.match(name).hasMatch())
            continue;
        QString text;
        QString hint;
        // The casts are tried in order and the first match decides which text counts. An object of
        // none of these types, or one with empty text, adds no key.
        if (auto* label = qobject_cast<QLabel*>(o))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(o))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(o))
            text = group->title();
        else if (auto* menu = qobject_cast<QMenu*>(o))
            text = menu->title();
        else if (auto* action = qobject_cast<QAction*>(o)) {
            text = action->text();
            // When no tooltip has been set, Qt's QAction::toolTip falls back to the action's text.
            // So any action with text asks for a Hint key as well as a Caption key.
            hint = action->toolTip();
        }
        if (!text.isEmpty())
            keys << name + QStringLiteral(".Caption");
        if (!hint.isEmpty())
            keys << name + QStringLiteral(".Hint");
    }
    return keys;
}

} // namespace

// The tests read and compare the files only and do not change them. chineseTranslatesTheMainWindow
// copies them first, into Path().
class TestLanguageFiles : public QObject, private MainFrmRig {
    Q_OBJECT

private slots:
    // Only the rig is set up here. Tests that need the main window call Start themselves, so
    // bothFilesNameTheSameTexts runs without the program running.
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // This first requires the fixed list of message keys in English's Language section, then that
    // every English section and key exists in Chinese.
    void bothFilesNameTheSameTexts() {
        const KeyMap english = Keys(QStringLiteral("English.Ini"));
        const KeyMap chinese = Keys(QStringLiteral("Chinese.Ini"));
        QVERIFY(english.count(QStringLiteral("Language")));
        const std::set<QString> messages{"Confirmation",    "ExitProgram",    "SaveProgram",
                                         "Channel",         "Info",           "OutRange",
                                         "Caution",         "FileExists",     "ComError",
                                         "ModError",        "FrqError",       "ClearData",
                                         "Modforce",        "ErrRange",       "ReadOk",
                                         "WriteOk",         "LPortError",     "ReadDamaged",
                                         "SerialUnread",    "LinkNoAnswer",   "LinkShortAnswer",
                                         "LinkWrongAnswer", "LinkLineFault",  "LinkLineLost",
                                         "LinkHandshake",   "LinkIdentity",   "LinkBlock",
                                         "ToneMissing",     "PasteChanged",   "PasteDropped",
                                         "PasteExtra",      "CsvRow",         "CsvRowChannel",
                                         "CsvBadLocation",  "CsvTwice",       "CsvNoChannel",
                                         "CsvEmpty",        "CsvNotNumber",   "CsvRxOutside",
                                         "CsvTxOutside",    "CsvBadOffset",   "CsvOffsetTooLarge",
                                         "CsvUnknownValue", "CsvToneNone",    "CsvRxRounded",
                                         "CsvTxRounded",    "CsvNameChanged", "CsvPowerUnknown",
                                         "CsvSkipUnknown",  "CsvStepUnknown", "CsvStepGrid",
                                         "CsvToneColumn",   "CsvNoColumn",    "CsvNoHeader",
                                         "CsvOpenQuote",    "CsvReadAs",      "CsvNoKnownColumn",
                                         "CsvClearOthers",  "CsvImported",    "CsvCleared",
                                         "BackupFailed",    "VerifyOk",       "VerifyFailed",
                                         "VerifyNotDone",   "CompareHeader",  "CompareEqual",
                                         "RecentMissing",   "DropRefused",    "DropText"};
        for (const QString& key : messages)
            QVERIFY2(english.at(QStringLiteral("Language")).count(key), qPrintable(key));
        for (const auto& [section, keys] : english) {
            QVERIFY2(chinese.count(section), qPrintable(section));
            for (const QString& key : keys)
                QVERIFY2(chinese.at(section).count(key), qPrintable(section + ": " + key));
        }
        // With every English key already found in Chinese, equal section counts and equal key
        // counts prove that Chinese holds nothing extra. For example, English {A,B} against
        // Chinese {A,B,C} passes the check above but fails here, 2 against 3.
        QCOMPARE(chinese.size(), english.size());
        for (const auto& [section, keys] : chinese)
            QCOMPARE(keys.size(), english.at(section).size());
    }

    // Each window's objectName is its section. The main window, the port dialog in both layouts
    // and every window EveryWindow builds must each have a key for every text that TextKeys finds.
    void everyWindowTextHasAKey() {
        Start();
        const KeyMap english = Keys(QStringLiteral("English.Ini"));
        // The probe returns no ports, so the dialogs built below do not depend on the ports of the
        // machine running the test.
        SetPortProbe([] { return QStringList{}; });
        SetPortLayout(PortDialog::Layout::Numbered);
        // The layout is set just before each dialog is built, so the controls of both layouts are
        // checked.
        PortDialog numbered(Context());
        SetPortLayout(PortDialog::Layout::Listed);
        PortDialog listed(Context());
        EveryWindow every(Context());
        const QList<QWidget*> windows =
            QList<QWidget*>{frm.get(), &numbered, &listed} + every.All();
        for (QWidget* window : windows) {
            const QString section = window->objectName();
            QVERIFY2(english.count(section), qPrintable(section));
            for (const QString& key : TextKeys(window))
                QVERIFY2(english.at(section).count(key), qPrintable(section + ": " + key));
        }
    }

    // The windows ask for these texts by key, as no control shows them; a key missing from the
    // file would leave the text in English in every language.
    void textsNoControlShowsHaveAKey_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        const auto row = [](const char* section, const QString& key) {
            QTest::addRow("%s %s", section, qPrintable(key)) << QString::fromLatin1(section) << key;
        };
        // Adds one row per indexed key, from 0 to count-1. For example, items("fToneOption",
        // "lbSel", 3) gives lbSel.0, lbSel.1 and lbSel.2.
        const auto items = [row](const char* section, const char* list, int count) {
            for (int i = 0; i < count; ++i)
                row(section, QStringLiteral("%1.%2").arg(QLatin1String(list)).arg(i));
        };
        row("fMainFrm", QStringLiteral("lCom.Caption"));
        for (const char* label : {"Label5", "Label6", "Label7"})
            row("fFrmAbout", QLatin1String(label) + QStringLiteral(".Caption"));
        row("fSetPort", QStringLiteral("lbName.Caption"));
        items("fSetPort", "BFindText", 14);
        items("fToneOption", "lbSel", 3);
        row("fTestFrequency", QStringLiteral("Label1.Caption"));
        // There is one column title per grid column, so this count follows kGridColumns.
        items("fChInfo", "BColText", kGridColumns);
        items("fChInfo", "BActText", 7);
        row("fFmFun", QStringLiteral("LNo.Caption"));
        row("fFmFun", QStringLiteral("LFreq.Caption"));
        items("fKeyFun", "cxKey_List", 7);
    }
    void textsNoControlShowsHaveAKey() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        const KeyMap english = Keys(QStringLiteral("English.Ini"));
        // The section is checked first, because QVERIFY returns on failure and at() would throw on
        // a section that is missing.
        QVERIFY(english.count(section));
        QVERIFY(english.at(section).count(key));
    }

    void chineseTranslatesTheMainWindow() {
        // All three files are copied into Path() before Start, so the program starts in English
        // with the Chinese file already available.
        for (const char* name : {"English.Ini", "Chinese.Ini", "SysInfo.Ini"})
            QVERIFY(
                QFile::copy(kLanguageResources + QLatin1String(name), Path(QLatin1String(name))));
        Start();
        QCOMPARE(AppSettings().LanguageName, QStringLiteral("English"));
        QCOMPARE(Messages().Info, QStringLiteral(" Information"));
        // Panel 3 shows the port. Its English text is kept so the same panel can be compared after
        // the switch.
        const QString englishPanel = Panels().at(3)->text();
        QCOMPARE(englishPanel, QStringLiteral("Port: ") + AppSettings().PortName);

        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        TranslateForm(frm.get(), Context().Catalogue, true);
        // The tree and the status panels get their texts from code rather than from named
        // controls, so they are rebuilt after the form is translated.
        frm->BuildTree();
        frm->UpdateStatus();
        QVERIFY(Messages().ReadOk != QStringLiteral("Reading Completed."));
        // The toolkit's own buttons follow, where the machine has the toolkit's translation.
        if (frm->ApplyToolkitLanguage(AppSettings().LanguageName))
            QVERIFY(QCoreApplication::translate("QPlatformTheme", "&Yes") !=
                    QStringLiteral("&Yes"));
        // An unknown language returns false, and the next line shows that it also drops the
        // toolkit translation loaded just before, leaving "&Yes" untranslated.
        QVERIFY(frm->ApplyToolkitLanguage(QStringLiteral("NoSuchLanguage")) == false);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
        QVERIFY(Panels().at(3)->text() != englishPanel);
        // Every menu item and tool button now reads in Chinese; an acronym such as CSV stays.
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]?[a-z]{2,}"));
        for (QAction* action : frm->findChildren<QAction*>()) {
            if (action->objectName().isEmpty())
                continue;
            // Removing "(&" turns an access key such as "文件(&F)" into "文件F)", so the lone capital
            // does not count as an English word.
            const QString shown = QString(action->text()).remove(QStringLiteral("(&"));
            QVERIFY2(!latinWord.match(shown).hasMatch(), qPrintable(action->objectName()));
        }
    }
};

KX5N_TEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
