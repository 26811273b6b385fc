// The model information dialog and what the main window does with its choice: the lists it
// offers, how it corrects and refuses user-defined limits, and that a new model starts a blank
// configuration only after the user had every chance to keep the old one.

#include "DataFile.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"
#include "editors/info/ModelDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace kx5n;
using namespace kx5n::test;

namespace {

constexpr int kIdentity = 0x770; // 'P', model code, band code, two zero bytes, two limits
constexpr int kIdentitySize = 16;
constexpr int kModelScribbled = 0x100; // a byte of channel 16's record, 0xFF in a new image

const QString kMhf = QStringLiteral("KX-5N(MHF)");
const QString kUhf = QStringLiteral("KX-5N(UHF)");
const QString kErrRange = QStringLiteral("The frequency number is amiss!");
const QString kClearData = QStringLiteral("Do you wish to Clear Data?");
const QString kSaveProgram = QStringLiteral("Do you wish to save the changes?");

// What the user does in the dialog: the model and band chosen, the limits typed ("" leaves an
// edit empty) and whether each was confirmed before the button, and whether Ok or Cancel ends it.
struct Choice {
    QString model;
    QString band;
    QString low;
    QString high;
    bool ok = true;
    bool confirmed = true;
};

QByteArray Identity(TALL& all) {
    return QByteArray(reinterpret_cast<const char*>(&all.Image[kIdentity]), kIdentitySize);
}

QByteArray WholeImage(TALL& all) {
    return QByteArray(reinterpret_cast<const char*>(all.Image.data()), kImageSize);
}

template <typename T> T* Find(QWidget& w, const char* name) {
    return w.findChild<T*>(QLatin1String(name));
}

// Types a limit and, unless told otherwise, confirms it as leaving the edit does.
void TypeLimit(QLineEdit* edit, const QString& text, bool confirm = true) {
    edit->clear();
    QTest::keyClicks(edit, text);
    if (confirm)
        emit edit->editingFinished();
}

} // namespace

Q_DECLARE_METATYPE(Choice)

class TestModel : public QObject, private MainFrmRig {
    Q_OBJECT

    // Answers the dialog with choice; what the lists held is kept for the test to look at.
    void Answer(const Choice& choice) {
        dialogAction = [this, choice](QDialog& dialog) {
            dialog.show();
            auto* models = Find<QComboBox>(dialog, "cbCopmut");
            auto* bands = Find<QComboBox>(dialog, "cbPd");
            if (!choice.model.isEmpty())
                models->setCurrentIndex(models->findText(choice.model));
            if (!choice.band.isEmpty())
                bands->setCurrentIndex(bands->findText(choice.band));
            if (!choice.low.isEmpty())
                TypeLimit(Find<QLineEdit>(dialog, "cxLow"), choice.low, choice.confirmed);
            if (!choice.high.isEmpty())
                TypeLimit(Find<QLineEdit>(dialog, "cxHigh"), choice.high, choice.confirmed);
            Find<QPushButton>(dialog, choice.ok ? "btnOk" : "btnCancel")->click();
            return dialog.result();
        };
    }

    // An unsaved change in the undo history of the current model.
    void ScribbleUnsaved() {
        frm->Document().Edit(QStringLiteral("scribble"),
                             [this] { All().Image[kModelScribbled] = 0x42; });
        QVERIFY(frm->Document().Modified());
    }

private slots:
    void init() {
        SetUp();
        Start();
    }
    void cleanup() { TearDown(); }

    // The dialog opens on the current model and band; a user-defined range shows its limits
    // in its standard band. The model list names every model once.
    void opensOnTheCurrentChoice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("bandText");
        QTest::addColumn<int>("bandCode");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("bands");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        const QStringList multi{"134 - 174MHz", "200 - 260MHz", "320 - 400MHz", "400 - 520MHz"};
        QTest::newRow("first model, default band")
            << "5N56"
            << "134 - 174MHz" << 0xF2 << kMhf << multi << "134 - 174MHz"
            << ""
            << "";
        // The second model bears the first one's name: the list shows that name.
        QTest::newRow("second model, 320 - 400")
            << "5N46"
            << "320 - 400MHz" << 0xF4 << kMhf << multi << "320 - 400MHz"
            << ""
            << "";
        QTest::newRow("user-defined inside 134 - 174")
            << "5N56"
            << "140.000 - 150.000MHz" << 0xA2 << kMhf << multi << "134 - 174MHz"
            << "140"
            << "150";
        QTest::newRow("UHF model")
            << "5N45"
            << "400 - 480MHz" << 0xF5 << kUhf << QStringList{"400 - 480MHz"} << "400 - 480MHz"
            << ""
            << "";
    }
    void opensOnTheCurrentChoice() {
        QFETCH(QString, code);
        QFETCH(QString, bandText);
        QFETCH(int, bandCode);
        QFETCH(QString, model);
        QFETCH(QStringList, bands);
        QFETCH(QString, band);
        QFETCH(QString, low);
        QFETCH(QString, high);
        SelectModelBand(All(), code, bandText, quint8(bandCode), true);
        QStringList models;
        QStringList shownBands;
        QStringList shown;
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            auto* list = Find<QComboBox>(dialog, "cbCopmut");
            for (int i = 0; i < list->count(); ++i)
                models << list->itemText(i);
            auto* bandList = Find<QComboBox>(dialog, "cbPd");
            for (int i = 0; i < bandList->count(); ++i)
                shownBands << bandList->itemText(i);
            shown << list->currentText() << bandList->currentText()
                  << Find<QLineEdit>(dialog, "cxLow")->text()
                  << Find<QLineEdit>(dialog, "cxHigh")->text();
            return int(QDialog::Rejected);
        };
        frm->DoCommand(Command::ModelInformation);
        QCOMPARE(dialogs, QStringList{QStringLiteral("fModel")});
        QCOMPARE(models, (QStringList{kMhf, kUhf}));
        QCOMPARE(shownBands, bands);
        QCOMPARE(shown, (QStringList{model, band, low, high}));
    }

    // Choosing a model shows its bands with its default band, and empties the limits.
    void bandListFollowsTheModel() {
        QStringList seen;
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            auto* models = Find<QComboBox>(dialog, "cbCopmut");
            auto* bands = Find<QComboBox>(dialog, "cbPd");
            auto* low = Find<QLineEdit>(dialog, "cxLow");
            TypeLimit(low, QStringLiteral("140"));
            models->setCurrentIndex(models->findText(kUhf));
            seen << QString::number(bands->count()) << bands->currentText() << low->text();
            models->setCurrentIndex(models->findText(kMhf));
            seen << QString::number(bands->count()) << bands->currentText();
            bands->setCurrentIndex(bands->findText(QStringLiteral("200 - 260MHz")));
            TypeLimit(low, QStringLiteral("210"));
            bands->setCurrentIndex(bands->findText(QStringLiteral("320 - 400MHz")));
            seen << low->text();
            return int(QDialog::Rejected);
        };
        frm->DoCommand(Command::ModelInformation);
        QCOMPARE(seen, (QStringList{"1", "400 - 480MHz", "", "4", "134 - 174MHz", ""}));
    }

    // A confirmed limit outside the band takes the band's nearer limit.
    void limitsAreClampedToTheBand_data() {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("above") << "134 - 174MHz"
                               << "180"
                               << "174";
        QTest::newRow("below") << "134 - 174MHz"
                               << "100"
                               << "134";
        QTest::newRow("inside") << "134 - 174MHz"
                                << "150"
                                << "150";
        QTest::newRow("on the limit") << "400 - 520MHz"
                                      << "520"
                                      << "520";
        QTest::newRow("above a higher band") << "400 - 520MHz"
                                             << "9999"
                                             << "520";
        QTest::newRow("zero") << "200 - 260MHz"
                              << "0"
                              << "200";
    }
    void limitsAreClampedToTheBand() {
        QFETCH(QString, band);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Boxes boxes(Services());
        QStringList shown;
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            auto* bands = Find<QComboBox>(dialog, "cbPd");
            bands->setCurrentIndex(bands->findText(band));
            for (const char* name : {"cxLow", "cxHigh"}) {
                auto* edit = Find<QLineEdit>(dialog, name);
                TypeLimit(edit, typed);
                shown << edit->text();
            }
            return int(QDialog::Rejected);
        };
        frm->DoCommand(Command::ModelInformation);
        QCOMPARE(shown, (QStringList{kept, kept}));
        QVERIFY(boxes.shown.isEmpty());
    }

    // Ok makes the choice current in a blank configuration; the identity block holds it. A
    // range that is no range is refused with ErrRange and changes nothing.
    void okMakesTheChoiceCurrent_data() {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("bandCode");
        QTest::addColumn<QString>("bandText");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<QByteArray>("identity");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList refused{kErrRange};
        // Unchanged: the start-up model 5N56 with 134 - 174MHz.
        const QByteArray start = QByteArray::fromHex("50354E3536F20000FFFFFFFFFFFFFFFF");
        QTest::newRow("standard band")
            << Choice{kMhf, "200 - 260MHz", "", ""} << "5N56" << 0xF3 << "200 - 260MHz" << 200.0
            << 260.0 << QByteArray::fromHex("50354E3536F30000FFFFFFFFFFFFFFFF") << none;
        QTest::newRow("UHF model")
            << Choice{kUhf, "", "", ""} << "5N45" << 0xF5 << "400 - 480MHz" << 400.0 << 480.0
            << QByteArray::fromHex("50354E3435F50000FFFFFFFFFFFFFFFF") << none;
        // 140 MHz = 22400 steps of 6.25 kHz (0x5780), 150 MHz = 24000 (0x5DC0).
        QTest::newRow("user-defined 140 - 150")
            << Choice{kMhf, "134 - 174MHz", "140", "150"} << "5N56" << 0xA2
            << "140.000 - 150.000MHz" << 140.0 << 150.0
            << QByteArray::fromHex("50354E3536A2000080570000C05D0000") << none;
        // Typed but never confirmed: Ok corrects them first. 400 MHz = 64000 steps (0xFA00),
        // 520 MHz = 83200 (0x14500).
        QTest::newRow("user-defined, clamped by Ok")
            << Choice{kMhf, "400 - 520MHz", "390", "600", true, false} << "5N56" << 0xA6
            << "400.000 - 520.000MHz" << 400.0 << 520.0
            << QByteArray::fromHex("50354E3536A6000000FA000000450100") << none;
        QTest::newRow("one limit only takes the band")
            << Choice{kMhf, "134 - 174MHz", "140", ""} << "5N56" << 0xF2 << "134 - 174MHz" << 134.0
            << 174.0 << start << none;
        QTest::newRow("reversed range refused")
            << Choice{kUhf, "", "470", "410"} << "5N56" << 0xF2 << "134 - 174MHz" << 134.0 << 174.0
            << start << refused;
        QTest::newRow("empty range refused")
            << Choice{kMhf, "134 - 174MHz", "150", "150"} << "5N56" << 0xF2 << "134 - 174MHz"
            << 134.0 << 174.0 << start << refused;
        QTest::newRow("cancel") << Choice{kUhf, "", "", "", false} << "5N56" << 0xF2
                                << "134 - 174MHz" << 134.0 << 174.0 << start << none;
    }
    void okMakesTheChoiceCurrent() {
        QFETCH(Choice, choice);
        QFETCH(QString, code);
        QFETCH(int, bandCode);
        QFETCH(QString, bandText);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(QByteArray, identity);
        QFETCH(QStringList, messages);
        Boxes boxes(Services());
        Answer(choice);
        frm->DoCommand(Command::ModelInformation);
        QCOMPARE(boxes.Texts(), messages);
        for (const Box& box : boxes.shown)
            QCOMPARE(box.caption, QStringLiteral("Confirmation"));
        QCOMPARE(All().ModelCode, code);
        QCOMPARE(int(All().BandCode), bandCode);
        QCOMPARE(All().BandText, bandText);
        QCOMPARE(All().LowerLimit, lower);
        QCOMPARE(All().UpperLimit, upper);
        QCOMPARE(Identity(All()).toHex(' '), identity.toHex(' '));
        QCOMPARE(Panels().at(5)->text(), bandText);
        QVERIFY(!frm->Document().Modified());
    }

    // With unsaved changes both questions come while the old model is still current: a save
    // writes the old model's configuration, and a save that does not happen, or No to
    // ClearData, keeps the configuration byte for byte with its model and its history.
    void unsavedChangesAreAskedAboutFirst_data() {
        QTest::addColumn<QList<int>>("answers"); // to ClearData, then SaveProgram
        QTest::addColumn<QString>("savedAs");    // "" cancels the save dialog
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("changed");
        const QStringList both{kClearData, kSaveProgram};
        QTest::newRow("ClearData No")
            << QList<int>{kMsgNo} << "" << QStringList{kClearData} << false;
        QTest::newRow("SaveProgram No") << QList<int>{kMsgYes, kMsgNo} << "" << both << true;
        QTest::newRow("saved") << QList<int>{kMsgYes, kMsgYes} << "old.dat" << both << true;
        QTest::newRow("save cancelled") << QList<int>{kMsgYes, kMsgYes} << "" << both << false;
    }
    void unsavedChangesAreAskedAboutFirst() {
        QFETCH(QList<int>, answers);
        QFETCH(QString, savedAs);
        QFETCH(QStringList, questions);
        QFETCH(bool, changed);
        RegisterChildWindows();
        frm->DoCommand(Command::RadioInformation);
        ScribbleUnsaved();
        const QByteArray before = WholeImage(All());
        Boxes boxes(Services());
        boxes.answers = answers;
        Dialogs files(Services());
        if (!savedAs.isEmpty())
            files.paths << Path(savedAs);
        Answer(Choice{kUhf, "", "", ""});
        frm->DoCommand(Command::ModelInformation);

        QCOMPARE(boxes.Texts(), questions);
        // Enter in haste clears nothing, and saves rather than drops the changes.
        for (const Box& box : boxes.shown)
            QCOMPARE(box.defaultButton, box.text == kClearData ? kMsgNo : kMsgYes);
        if (!savedAs.isEmpty()) {
            const QByteArray saved = ReadFile(Path(savedAs));
            QCOMPARE(saved.size(), kDataFileSize);
            QCOMPARE(saved.mid(1, 4), QByteArray("5N56"));
            QCOMPARE(saved.mid(kFileHeaderSize + kIdentity, 6).toHex(' '),
                     QByteArray::fromHex("50354E3536F2").toHex(' '));
            QCOMPARE(quint8(saved[kFileHeaderSize + kModelScribbled]), quint8(0x42));
        }
        if (changed) {
            // A blank configuration of the new model, opened as New opens one.
            QCOMPARE(All().ModelCode, QStringLiteral("5N45"));
            QCOMPARE(All().BandText, QStringLiteral("400 - 480MHz"));
            QCOMPARE(int(All().Image[kModelScribbled]), 0xFF);
            QCOMPARE(Identity(All()).left(6).toHex(' '),
                     QByteArray::fromHex("50354E3435F5").toHex(' '));
            QVERIFY(!frm->Document().Modified());
            QVERIFY(!frm->Document().CanUndo());
            QVERIFY(frm->Document().FileName().isEmpty());
            QVERIFY(ChildWindow(ChildKind::InfoMsg).isNull());
            QVERIFY(!ChildWindow(ChildKind::ChInfo).isNull());
            QCOMPARE(OpenEditors().size(), 1);
            QCOMPARE(Panels().at(4)->text(), kUhf);
        } else {
            QCOMPARE(All().ModelCode, QStringLiteral("5N56"));
            QCOMPARE(All().BandText, QStringLiteral("134 - 174MHz"));
            QVERIFY(WholeImage(All()) == before);
            QVERIFY(frm->Document().Modified());
            QCOMPARE(frm->Document().UndoText(), QStringLiteral("scribble"));
            QCOMPARE(OpenEditors().count(QStringLiteral("fInfoMsg")), 1);
        }
    }

    // In another language the captions change; model names and band texts stay as they are.
    void chineseCaptions() {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        QStringList shown;
        dialogAction = [&](QDialog& dialog) {
            dialog.show();
            shown << dialog.windowTitle() << Find<QLabel>(dialog, "Label1")->text()
                  << Find<QLabel>(dialog, "Label3")->text()
                  << Find<QPushButton>(dialog, "btnCancel")->text()
                  << Find<QComboBox>(dialog, "cbCopmut")->currentText()
                  << Find<QComboBox>(dialog, "cbPd")->currentText();
            return int(QDialog::Rejected);
        };
        frm->DoCommand(Command::ModelInformation);
        QCOMPARE(shown, (QStringList{"机型信息", "机型：", "自定义频段：", "取消(&C)", kMhf,
                                     "134 - 174MHz"}));
    }
};

KX5N_TEST_MAIN(TestModel)
#include "tst_model.moc"
