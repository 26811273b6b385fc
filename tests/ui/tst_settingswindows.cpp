// The settings windows, opened by their commands in the main window: what a new configuration
// shows, the exact settings bytes each list change stores as one undo step, the key lists that
// leave "Light" out, the priority channel list, the report rows and the Chinese texts.

#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "ReportSections.h"
#include "SettingsTable.h"
#include "SysInfo.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <utility>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// The settings bytes 0x740..0x75F of a new configuration, as the image map gives them, four
// bytes to a group.
const QByteArray kNew =
    QByteArray::fromHex("0100000F 0F00FF00 04080101 02040001 04010100 03010202 00000C00 0000FFFF");

// Copies the settings bytes into a new array, so a result taken before a change stays fixed when
// the image changes later.
QByteArray Settings(TALL& all) {
    return QByteArray(reinterpret_cast<const char*>(&all.Image[At(kSettingsBase)]), kSettingsSize);
}

// The whole image but the settings bytes, so that a store elsewhere cannot go unnoticed.
QByteArray OutsideSettings(TALL& all) {
    // Copies the first kImageSize bytes of the raw image, then cuts out kSettingsSize bytes at
    // kSettingsBase, leaving everything around them for a byte-for-byte comparison.
    QByteArray image(reinterpret_cast<const char*>(all.Image.data()), kImageSize);
    return image.remove(kSettingsBase, kSettingsSize);
}

// The row found for the command is used without a null check, so every command passed here must
// have a child window row.
ChildKind KindOf(Command command) {
    return ChildWindowRowOf(command)->Kind;
}

// The built-in entries of the key lists' master list.
QStringList KeyFunctions() {
    // Takes the Entries of the first table row of kind KeyCode; if the table has no such row the
    // result is an empty list.
    for (const TSettingRow& row : SettingsTable()) {
        if (row.Kind == SettingKind::KeyCode)
            return row.Entries;
    }
    return {};
}

// findChild searches all descendants by object name and gives nullptr when none matches; tests
// that go on to use the result check it with QVERIFY first.
template <typename T> T* Find(QWidget* w, const QString& name) {
    return w->findChild<T*>(name);
}

// Settings bytes put into the image before a window opens.
using SettingBytes = QList<std::pair<int, int>>;

// One report row as "AField=AValue".
QStringList Rows(const TReportRows& rows) {
    // Only AField and AValue are joined; reportRows checks the other fields of each row
    // separately.
    QStringList texts;
    for (const TReportRow& row : rows)
        texts << row.AField + QLatin1Char('=') + row.AValue;
    return texts;
}

// True as soon as one character lies in U+4E00..U+9FFF, the CJK Unified Ideographs block; a text
// made only of digits, Latin letters or punctuation gives false.
bool HasChinese(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

} // namespace

// Lets SettingBytes be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(SettingBytes)

class TestSettingsWindows : public QObject, private MainFrmRig {
    Q_OBJECT

    QWidget* Open(Command command, const SettingBytes& bytes = {}) {
        // Each pair writes one byte, truncated to quint8, through At() before the window exists,
        // so the window reads these values when it opens.
        for (const auto& [offset, value] : bytes)
            All().Image[At(offset)] = quint8(value);
        // The history is reset after the direct writes, so the CanUndo and UndoText checks that
        // follow see only what the window itself does.
        frm->Document().ResetHistory();
        // The child window rows are registered before the command runs, so DoCommand can find the
        // window for this kind.
        RegisterChildWindows();
        frm->DoCommand(command);
        // Returns the window of the command's kind; calling Open again for the same command gives
        // the same window, as closeFreesTheWindow checks.
        return ChildWindow(KindOf(command)).data();
    }

    // Both language files are copied next to the test's files; QFile::copy does not overwrite an
    // existing file, so a second call in the same test fails its QVERIFY.
    void UseChinese() {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        // The language is loaded before any window opens, so windows made afterwards take their
        // texts from the Chinese file.
        LoadCurrentLanguage();
    }

private slots:
    // Every test starts from a fresh image, and this check makes each later byte comparison
    // relative to kNew.
    void init() {
        SetUp();
        Start();
        QCOMPARE(Settings(All()).toHex(' '), kNew.toHex(' '));
    }
    // Ends each test with the rig's TearDown, after the init above has run SetUp and Start.
    void cleanup() { TearDown(); }

    void newConfigurationShows_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("onView");
        // Builds one data row from plain C strings, read as UTF-8, so each list fits on one line
        // below.
        const auto row = [](const char* name, Command command, const char* list, const char* shown,
                            bool onView) {
            QTest::newRow(name) << command << QString::fromUtf8(list) << QString::fromUtf8(shown)
                                << onView;
        };
        const Command opt = Command::OptionalFunction;
        row("volume", opt, "cxVol", "15", true);
        row("squelch", opt, "cxSQL", "4", true);
        row("time-out", opt, "cxTOT", "240", true);
        row("lamp", opt, "cxLamp", "Auto", true);
        row("key lock", opt, "cxKeyLock", "Manual", true);
        row("key tone", opt, "cxKeyTone", "Voice", true);
        row("battery save", opt, "cxRate", "1:4", true);
        row("power off", opt, "cxAPO", "Off", true);
        row("dual watch", opt, "cxDW", "Off", true);
        row("alarm", opt, "cxAlt", "Off", true);
        // A fresh image holds the first entry of "Chs Mode"; it leaves the hidden 0x75E and
        // 0x75F at 0xFF, beyond their lists.
        row("channel mode", opt, "cxSMode", "Chs Freq.", true);
        // Rows with onView false are expected to be hidden relative to the window while the list
        // still exists.
        row("high voltage", opt, "cxHighTx", "", false);
        row("low voltage", opt, "cxLowTx", "", false);
        row("voice language", opt, "cxVoice", "Chinese", false);
        row("open tone", opt, "cxOpenTone", "On", false);
        row("key 1", Command::KeyFunction, "cxKey1", "Electricity", true);
        row("key 2", Command::KeyFunction, "cxKey2", "Momentary Monitor", true);
        row("vox gain", Command::VoxFunction, "cxVox", "5", true);
        row("vox delay", Command::VoxFunction, "cxVoxDely", "1.0", false);
        row("vox inhibit", Command::VoxFunction, "cxRxDis", "Yes", false);
        const Command scan = Command::ScanInformation;
        row("scan mode", scan, "cxScanMode", "TE", true);
        row("priority", scan, "cxPriority", "No", true);
        row("priority channel", scan, "cxPriCh", "1", true);
        row("scan speed", scan, "cxScanSpeed", "50", false);
        row("dropout delay", scan, "cxScanDely", "15", false);
        row("fm volume", Command::FmInformation, "cxFMVol", "15", true);
        row("fm step", Command::FmInformation, "cxFMStep", "100", false);
    }
    // Opens the window on the fresh image and checks one list's text and visibility, then checks
    // that the bytes, the Modified flag and the undo history are still untouched.
    void newConfigurationShows() {
        QFETCH(Command, command);
        QFETCH(QString, list);
        QFETCH(QString, shown);
        QFETCH(bool, onView);
        QWidget* w = Open(command);
        QVERIFY(w);
        // The window's parent widget must sit at (20, 20).
        QCOMPARE(w->parentWidget()->pos(), QPoint(20, 20));
        auto* box = Find<QComboBox>(w, list);
        QVERIFY(box);
        QCOMPARE(box->currentText(), shown);
        // isVisibleTo asks whether the box would show inside the window, so the answer does not
        // depend on whether the window itself is on screen.
        QCOMPARE(box->isVisibleTo(w), onView);
        // Showing stores nothing.
        QCOMPARE(Settings(All()).toHex(' '), kNew.toHex(' '));
        QVERIFY(!frm->Document().Modified());
        QVERIFY(!frm->Document().CanUndo());
    }

    // Each change stores these settings bytes and nothing else, as one step named after the
    // label and the choice; undo and redo give the bytes back and the window shows them.
    void storesOneUndoableStep_data() {
        // position is a combo box index, step the expected undo text (the label caption, a space,
        // then the chosen text), and expected all the settings bytes afterwards.
        QTest::addColumn<Command>("command");
        QTest::addColumn<SettingBytes>("before");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QByteArray>("expected");
        const Command opt = Command::OptionalFunction;
        QTest::newRow("time-out 90")
            << opt << SettingBytes{} << "cxTOT" << 3 << "TX Time Out[s] 90"
            << QByteArray::fromHex(
                   "0100000F 0F00FF00 04030101 02040001 04010100 03010202 00000C00 0000FFFF");
        QTest::newRow("volume 7")
            << opt << SettingBytes{} << "cxVol" << 7 << "Volume 7"
            << QByteArray::fromHex(
                   "01000007 0F00FF00 04080101 02040001 04010100 03010202 00000C00 0000FFFF");
        QTest::newRow("channel mode by name")
            << opt << SettingBytes{} << "cxSMode" << 1 << "Chs Mode Chs Name"
            << QByteArray::fromHex(
                   "0100000F 0F01FF00 04080101 02040001 04010100 03010202 00000C00 0000FFFF");
        // SettingBytes beyond their lists keep what they hold while another list changes.
        QTest::newRow("unselected lists keep their bytes")
            << opt << SettingBytes{{0x749, 20}, {0x745, 7}, {0x75E, 0x80}} << "cxDW" << 1 << "DW On"
            << QByteArray::fromHex(
                   "0100000F 0F07FF01 04140101 02040001 04010100 03010202 00000C00 000080FF");
        // The key lists leave "Light" out, so a list index is not the stored code: index 3, "Tx
        // 1750Hz", stores code 4, as chineseKeyListsStoreTheSameCodes asserts for 0x755.
        QTest::newRow("key 2 is coded by the master list")
            << Command::KeyFunction << SettingBytes{} << "cxKey2" << 3 << "Key - 2 Tx 1750Hz"
            << QByteArray::fromHex(
                   "0100000F 0F00FF00 04080101 02040001 04010100 03040202 00000C00 0000FFFF");
        QTest::newRow("key 1 alarm-2")
            << Command::KeyFunction << SettingBytes{} << "cxKey1" << 5 << "Key - 1 Alarm-2"
            << QByteArray::fromHex(
                   "0100000F 0F00FF00 04080101 02040001 04010100 06010202 00000C00 0000FFFF");
        // A stored "Light" shows as "OFF" and is stored as such once either key changes.
        QTest::newRow("light becomes off")
            << Command::KeyFunction << SettingBytes{{0x754, 2}} << "cxKey2" << 0 << "Key - 2 OFF"
            << QByteArray::fromHex(
                   "0100000F 0F00FF00 04080101 02040001 04010100 00000202 00000C00 0000FFFF");
        // 0x751 and 0x752 belong to lists that do not show on the window, so the expected bytes
        // must still hold the values set here.
        QTest::newRow("vox gain 9 keeps the hidden lists")
            << Command::VoxFunction << SettingBytes{{0x751, 5}, {0x752, 0}} << "cxVox" << 8
            << "VOX Gain Level 9"
            << QByteArray::fromHex(
                   "0100000F 0F00FF00 04080101 02040001 08050000 03010202 00000C00 0000FFFF");
        QTest::newRow("scan mode CO")
            << Command::ScanInformation << SettingBytes{} << "cxScanMode" << 2 << "Scan Mode CO"
            << QByteArray::fromHex(
                   "0100000F 0F00FF00 04080101 02040001 04010100 03010202 02000C00 0000FFFF");
        // The preset 0x757 byte must come through the change of the FM volume list unaltered.
        QTest::newRow("fm volume 3")
            << Command::FmInformation << SettingBytes{{0x757, 4}} << "cxFMVol" << 3 << "FM VOL 3"
            << QByteArray::fromHex(
                   "0100000F 0300FF00 04080101 02040001 04010100 03010204 00000C00 0000FFFF");
    }
    // One list change is traced through store, undo and redo, with the whole image compared
    // outside the settings bytes as well.
    void storesOneUndoableStep() {
        QFETCH(Command, command);
        QFETCH(SettingBytes, before);
        QFETCH(QString, list);
        QFETCH(int, position);
        QFETCH(QString, step);
        QFETCH(QByteArray, expected);
        QWidget* w = Open(command, before);
        // Both snapshots are taken after Open, so they already include the preset bytes.
        const QByteArray original = Settings(All());
        const QByteArray outside = OutsideSettings(All());
        auto* box = Find<QComboBox>(w, list);
        const QString shownBefore = box->currentText();

        // The store happens within setCurrentIndex, so the bytes are compared right after it with
        // no event loop in between.
        box->setCurrentIndex(position);
        QCOMPARE(Settings(All()).toHex(' '), expected.toHex(' '));
        QCOMPARE(OutsideSettings(All()), outside);
        QVERIFY(frm->Document().Modified());
        QCOMPARE(frm->Document().UndoText(), step);

        frm->DoCommand(Command::Undo);
        QCOMPARE(Settings(All()).toHex(' '), original.toHex(' '));
        // A single undo must bring back the whole change; if the change were split into several
        // steps, CanUndo would still be true here.
        QVERIFY(!frm->Document().CanUndo()); // one user action, one step
        // The window follows undo: the list shows its earlier text again without being touched.
        QCOMPARE(box->currentText(), shownBefore);
        frm->DoCommand(Command::Redo);
        QCOMPARE(Settings(All()).toHex(' '), expected.toHex(' '));
    }

    // The key lists offer every function but "Light"; a stored "Light" shows as "OFF" and stays
    // stored until a key list changes.
    void keyListsLeaveLightOut() {
        // Opens the key window with 0x754 preset to 2, which the test treats as a stored "Light".
        QWidget* w = Open(Command::KeyFunction, {{0x754, 2}});
        const QStringList offered{"OFF",       "Momentary Monitor", "Electricity",
                                  "Tx 1750Hz", "Alarm-1",           "Alarm-2"};
        for (const char* name : {"cxKey1", "cxKey2"}) {
            auto* list = Find<QComboBox>(w, QLatin1String(name));
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            QCOMPARE(items, offered);
        }
        // The stored "Light" has no entry of its own in the list and shows as "OFF".
        QCOMPARE(Find<QComboBox>(w, QStringLiteral("cxKey1"))->currentText(),
                 QStringLiteral("OFF"));
        // The master list the key lists are made from holds every function, "Light" too.
        const QStringList master = Context()
                                       .Catalogue.Texts(w->objectName())
                                       .Items(QStringLiteral("cxKey_List"), KeyFunctions());
        // Seven master entries against six offered ones: exactly one is left out, and it sits at
        // index kKeyLeftOutCode.
        QCOMPARE(master.size(), 7);
        QCOMPARE(master.at(kKeyLeftOutCode), QStringLiteral("Light"));
        // Showing the window did not rewrite the preset byte, and no undo step was recorded.
        QCOMPARE(int(All().Image[0x754]), 2);
        QVERIFY(!frm->Document().CanUndo());
    }

    // The priority channel takes a choice only while priority scan is on; turning it off keeps
    // the chosen channel.
    void priorityEnablesTheChannelList() {
        // Checks that the channel list is enabled only while priority scan is on, and that the
        // chosen channel byte outlives turning priority off.
        QWidget* w = Open(Command::ScanInformation);
        auto* priority = Find<QComboBox>(w, QStringLiteral("cxPriority"));
        auto* channel = Find<QComboBox>(w, QStringLiteral("cxPriCh"));
        // Index i shows channel i + 1, so the last of the 108 entries, index 107, reads "108".
        QCOMPARE(channel->count(), 108);
        QCOMPARE(channel->itemText(107), QStringLiteral("108"));
        QVERIFY(!channel->isEnabled());
        priority->setCurrentIndex(1);
        QVERIFY(channel->isEnabled());
        // Index 24 shows "25", and the byte at 0x75C stores the index, 24, not the number shown.
        channel->setCurrentIndex(24);
        QCOMPARE(channel->currentText(), QStringLiteral("25"));
        QCOMPARE(int(All().Image[0x75B]), 1);
        QCOMPARE(int(All().Image[0x75C]), 24);
        // Turning priority off clears 0x75B and disables the list, but leaves 0x75C and the shown
        // text as they were.
        priority->setCurrentIndex(0);
        QVERIFY(!channel->isEnabled());
        QCOMPARE(int(All().Image[0x75B]), 0);
        QCOMPARE(int(All().Image[0x75C]), 24);
        QCOMPARE(channel->currentText(), QStringLiteral("25"));
        // Three changes were made, so there are three undo steps; the first brings priority back
        // on, and the channel list is enabled again.
        frm->DoCommand(Command::Undo);
        QVERIFY(channel->isEnabled());
        frm->DoCommand(Command::Undo);
        // The remaining two undo the channel choice and the priority switch, which leaves the
        // fresh bytes and a disabled list.
        frm->DoCommand(Command::Undo);
        QVERIFY(!channel->isEnabled());
        QCOMPARE(Settings(All()).toHex(' '), kNew.toHex(' '));
    }

    // The report rows of each window, in the order the window shows them, in the language on
    // view; a window that is not open is made for the call and left closed.
    void reportRows_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QStringList>("rows");
        const Command opt = Command::OptionalFunction;
        QTest::newRow("optional functions")
            << opt << false << "Optional Function"
            << QStringList{"Volume=15",       "Squelch level =4", "TX Time Out[s]=240",
                           "DW=Off",          "LAMP=Auto",        "Key Tone=Voice",
                           "Key Lock=Manual", "Battery Save=1:4", "Incept Alarm=Off",
                           "APO [Min]=Off"};
        QTest::newRow("key functions") << Command::KeyFunction << false << "Key Function"
                                       << QStringList{"Key - 1=Electricity"};
        QTest::newRow("vox") << Command::VoxFunction << false << "Vox Function"
                             << QStringList{"VOX Gain Level=5", "VOX Delay Time[s]=1.0"};
        // A window with no report rows gives an empty list, so its typeName is never compared.
        QTest::newRow("scan prints nothing")
            << Command::ScanInformation << false << "" << QStringList{};
        QTest::newRow("fm prints nothing")
            << Command::FmInformation << false << "" << QStringList{};
        QTest::newRow("optional functions, Chinese")
            << opt << true << "可选功能" << QStringList{"音量=15",          "静噪等级=4",
                                                        "发射限时[秒]=240", "双守候=关闭",
                                                        "背光灯=自动",      "按键音=语音",
                                                        "键盘锁=手动",      "省电模式=1:4",
                                                        "接收报警=关闭",    "自动关机[分钟]=关闭"};
        QTest::newRow("key functions, Chinese")
            << Command::KeyFunction << true << "按键功能" << QStringList{"按键 1=电量显示"};
        QTest::newRow("vox, Chinese") << Command::VoxFunction << true << "声控功能"
                                      << QStringList{"声控灵敏度等级=5", "声控延迟时间[秒]=1.0"};
    }
    // Builds the window's report section from the configuration, first with the window closed and
    // then with it open, and expects the same rows both times.
    void reportRows() {
        QFETCH(Command, command);
        QFETCH(bool, chinese);
        QFETCH(QString, typeName);
        QFETCH(QStringList, rows);
        // The language has to be chosen before RegisterChildWindows and before any window is made.
        if (chinese)
            UseChinese();
        RegisterChildWindows();
        // A throwaway window is made only for its object name, which links it to its report
        // sections through section.Form; unique_ptr deletes it at once.
        const QString form =
            std::unique_ptr<QWidget>(ChildWindowRow(KindOf(command)).Make(Context()))->objectName();
        // The window's section of the report, made from the configuration with the window closed
        // and open alike.
        const auto sectionRows = [this, &form] {
            // Only sections whose Form matches this window append rows; all of them write into one
            // TReportTables.
            TReportTables tables;
            for (const TReportSection& section : ReportSections()) {
                if (section.Form == form)
                    section.Append(section, All(), Context().Catalogue, tables);
            }
            return tables.Rows;
        };
        // The closed pass comes first, so the rows cannot depend on a window that is already open.
        for (const bool open : {false, true}) {
            QWidget* w = open ? Open(command) : nullptr;
            const TReportRows report = sectionRows();
            QCOMPARE(Rows(report), rows);
            for (const TReportRow& row : report) {
                QCOMPARE(row.TypeID, kReportGroupSettings);
                QCOMPARE(row.TypeName, typeName);
                QVERIFY(row.BField.isEmpty() && row.BValue.isEmpty());
            }
            if (!open)
                continue;
            // The rows on view are printed in the order the window shows them, top to bottom.
            int above = -1;
            // For each row the label whose text equals the row's field is looked up; if several
            // match, the last one found is used.
            for (const TReportRow& row : report) {
                QLabel* label = nullptr;
                for (QLabel* l : w->findChildren<QLabel*>()) {
                    if (l->text() == row.AField)
                        label = l;
                }
                QVERIFY2(label, qPrintable(row.AField));
                // Hidden labels are skipped, so only the rows on view are checked for order.
                if (!label->isVisibleTo(w))
                    continue;
                const int y = label->mapTo(w, QPoint(0, 0)).y();
                // y must rise strictly, so each visible label lies below the one before; two
                // labels at the same height fail.
                QVERIFY2(y > above, qPrintable(row.AField));
                above = y;
            }
        }
        // Making report rows, with the window open or closed, leaves the settings bytes untouched.
        QCOMPARE(Settings(All()).toHex(' '), kNew.toHex(' '));
    }

    // In Chinese every caption, title, tab and column title of a window is Chinese, and the
    // lists store the same bytes.
    void chineseTranslatesEveryText_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("optional functions") << Command::OptionalFunction << "可选功能";
        QTest::newRow("key functions") << Command::KeyFunction << "按键功能";
        QTest::newRow("vox") << Command::VoxFunction << "声控功能";
        QTest::newRow("scan") << Command::ScanInformation << "扫描信息";
        QTest::newRow("fm") << Command::FmInformation << "FM 收音机";
    }
    // Gathers every label, button, tab and column title as "objectName=text" and requires each
    // non-empty text to hold a Chinese character.
    void chineseTranslatesEveryText() {
        QFETCH(Command, command);
        QFETCH(QString, title);
        UseChinese();
        QWidget* w = Open(command);
        QCOMPARE(w->windowTitle(), title);
        QStringList texts;
        for (QLabel* label : w->findChildren<QLabel*>())
            texts << label->objectName() + QLatin1Char('=') + label->text();
        for (QAbstractButton* button : w->findChildren<QAbstractButton*>())
            texts << button->objectName() + QLatin1Char('=') + button->text();
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->widget(i)->objectName() + QLatin1Char('=') + tabs->tabText(i);
        }
        for (QTableWidget* grid : w->findChildren<QTableWidget*>()) {
            for (int c = 0; c < grid->columnCount(); ++c)
                texts << grid->objectName() + QLatin1Char('=') +
                             grid->horizontalHeaderItem(c)->text();
        }
        // Guards against a test that passes only because no texts were found.
        QVERIFY(texts.size() > 2);
        for (const QString& text : texts) {
            if (!text.endsWith(QLatin1Char('='))) // a grid's own corner button has no text
                QVERIFY2(HasChinese(text), qPrintable(text));
        }
    }

    // Checks that the Chinese key list stores the same code as the English one for the same
    // function.
    void chineseKeyListsStoreTheSameCodes() {
        UseChinese();
        QWidget* w = Open(Command::KeyFunction, {{0x755, 2}});
        auto* key2 = Find<QComboBox>(w, QStringLiteral("cxKey2"));
        // A preset of 2 at 0x755, the "Light" code, shows as the Chinese text for "OFF".
        QCOMPARE(key2->currentText(), QStringLiteral("关闭"));
        QCOMPARE(Find<QComboBox>(w, QStringLiteral("cxKey1"))->currentText(),
                 QStringLiteral("电量显示"));
        // The entry is looked up by its Chinese text, so the test does not rely on the list order.
        key2->setCurrentIndex(key2->findText(QStringLiteral("发射 1750Hz")));
        QCOMPARE(int(All().Image[0x754]), 3);
        // Index 3 stores code 4, the same byte as the English "key 2 is coded by the master list"
        // row.
        QCOMPARE(int(All().Image[0x755]), 4);
        QCOMPARE(frm->Document().UndoText(), QStringLiteral("按键 2 发射 1750Hz"));
    }

    // Close frees the window and empties its reference; the command makes a fresh one.
    void closeFreesTheWindow_data() {
        QTest::addColumn<Command>("command");
        QTest::newRow("optional functions") << Command::OptionalFunction;
        QTest::newRow("key functions") << Command::KeyFunction;
        QTest::newRow("vox") << Command::VoxFunction;
        QTest::newRow("scan") << Command::ScanInformation;
        QTest::newRow("fm") << Command::FmInformation;
    }
    // Checks that Cancel frees the window and that the command then builds a new one.
    void closeFreesTheWindow() {
        QFETCH(Command, command);
        QWidget* w = Open(command);
        // A second Open returns the window already open rather than making another.
        QCOMPARE(Open(command), w); // one window of a kind
        const QString name = w->objectName();
        Find<QPushButton>(w, QStringLiteral("btnCancel"))->click();
        // QTRY_VERIFY keeps processing events while it waits, so the check also holds if the
        // window is freed only after the click has returned.
        QTRY_VERIFY(ChildWindow(KindOf(command)).isNull());
        // The window's object name must also be gone from the list of open editors.
        QVERIFY(!OpenEditors().contains(name));
        QVERIFY(Open(command));
    }
};

// The test class is declared in this source file, so its moc output is included right after it.
KX5N_TEST_MAIN(TestSettingsWindows)
#include "tst_settingswindows.moc"
