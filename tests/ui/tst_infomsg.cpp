// The radio information window: the identity it shows from the image, the serial number typed
// into it (stored at every keystroke, with the bytes the radio expects, and undone as one step),
// and the report's title block, which has the window's captions and prints the serial number as
// stored.

#include "ChannelList.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "MainFrmRig.h"
#include "RadioInfo.h"
#include "ReportSections.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"
#include "editors/info/RadioInfoWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kx5n;
using namespace kx5n::test;

namespace {

QByteArray Serial(TALL& all) {
    return QByteArray(reinterpret_cast<const char*>(&all.Image[kSerialBase]), kSerialSize);
}

void PutBytes(TALL& all, int offset, const QByteArray& bytes) {
    std::copy(bytes.begin(), bytes.end(), &all.Image[At(offset)]);
}

QString Text(QWidget* w, const char* name) {
    return w->findChild<QLineEdit*>(QLatin1String(name))->text();
}

// Types text key by key, as a keyboard does, characters outside ASCII included.
void TypeKeys(QLineEdit* edit, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QLineEdit* SerialEdit(QWidget* w) {
    return w->findChild<QLineEdit*>(QStringLiteral("cxSerial"));
}

const QByteArray kBlankSerial(kSerialSize, '\xFF');

} // namespace

class TestInfoMsg : public QObject, private MainFrmRig {
    Q_OBJECT

    RadioInfoWindow* Open() {
        RegisterChildWindows();
        frm->DoCommand(Command::RadioInformation);
        return qobject_cast<RadioInfoWindow*>(ChildWindow(ChildKind::InfoMsg).data());
    }

private slots:
    void init() {
        SetUp();
        Start();
    }
    void cleanup() { TearDown(); }

    // A blank configuration: the start-up model and band, sixteen blanks and the time of New.
    // Opening the window changes nothing.
    void showsABlankConfiguration() {
        RadioInfoWindow* w = Open();
        QVERIFY(w);
        QCOMPARE(OpenEditors().count(QStringLiteral("fInfoMsg")), 1);
        QCOMPARE(w->parentWidget()->pos(), QPoint(20, 20));
        QCOMPARE(Text(w, "cxModel"), QStringLiteral("KX-5N(MHF)"));
        QCOMPARE(Text(w, "cxFreq"), QStringLiteral("134 - 174MHz"));
        QCOMPARE(Text(w, "cxSerial"), QString(kSerialSize, QLatin1Char(' ')));
        QCOMPARE(Text(w, "cxRadioTime"), QStringLiteral("2026-03-04 05:06:07"));
        QVERIFY(!SerialEdit(w)->isReadOnly());
        QVERIFY(w->findChild<QLineEdit*>(QStringLiteral("cxRadioTime"))->isReadOnly());
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("btnOk"))->isVisible());
        QCOMPARE(Serial(All()), kBlankSerial);
        QVERIFY(!frm->Document().Modified());
        QVERIFY(!frm->Document().CanUndo());
    }

    // The serial bytes show as letters and digits, anything else as a blank, in the field's
    // capitals; the stamp shows the year unpadded and the rest in two digits.
    void showsTheIdentityOfTheImage_data() {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QByteArray>("stamp");
        QTest::addColumn<QString>("serialShown");
        QTest::addColumn<QString>("timeShown");
        QTest::newRow("letters, digits and others")
            << QByteArray("Ab12-x y\x7F\xFF\x00Z9zz!", 16) << QByteArray::fromHex("EA0703090E0507")
            << "AB12 X Y   Z9ZZ "
            << "2026-03-09 14:05:07";
        QTest::newRow("never written")
            << kBlankSerial << QByteArray(7, '\xFF') << QString(16, QLatin1Char(' '))
            << "65535-255-255 255:255:255";
    }
    void showsTheIdentityOfTheImage() {
        QFETCH(QByteArray, serial);
        QFETCH(QByteArray, stamp);
        QFETCH(QString, serialShown);
        QFETCH(QString, timeShown);
        PutBytes(All(), kSerialBase, serial);
        PutBytes(All(), kStampBase, stamp);
        RadioInfoWindow* w = Open();
        QCOMPARE(Text(w, "cxSerial"), serialShown);
        QCOMPARE(Text(w, "cxRadioTime"), timeShown);
        QCOMPARE(Serial(All()), serial); // shown, not stored
        QVERIFY(!frm->Document().Modified());
    }

    // Every keystroke stores the field, upper-cased and padded with blanks to 16 bytes; the
    // radio's one byte per character keeps printable ASCII only. The whole typing, the emptying
    // of the field included, is one undo step.
    void typingStoresEachKeystroke_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("letters upper-cased") << "ab1"
                                             << "AB1" << QByteArray("AB1             ");
        QTest::newRow("punctuation stored as typed") << "k-5/n"
                                                     << "K-5/N" << QByteArray("K-5/N           ");
        QTest::newRow("not ASCII stored as blank")
            << QStringLiteral("é号7") << QStringLiteral("É号7") << QByteArray("  7             ");
        QTest::newRow("cut at sixteen") << "0123456789abcdefgh"
                                        << "0123456789ABCDEF" << QByteArray("0123456789ABCDEF");
    }
    void typingStoresEachKeystroke() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        RadioInfoWindow* w = Open();
        QLineEdit* edit = SerialEdit(w);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(Serial(All()), QByteArray(kSerialSize, ' '));
        QVERIFY(frm->Document().Modified());
        TypeKeys(edit, typed);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(Serial(All()), stored);
        QCOMPARE(frm->Document().UndoText(), QStringLiteral("Serial Number ") + shown);
        int undone = 0;
        while (frm->Document().CanUndo()) {
            frm->DoCommand(Command::Undo);
            ++undone;
        }
        QCOMPARE(undone, 1);
        QCOMPARE(Serial(All()), kBlankSerial);
        QCOMPARE(edit->text(), QString(kSerialSize, QLatin1Char(' ')));
    }

    // Undo and redo put the exact bytes back and the open window shows them; the window can
    // be closed and the change stays.
    void undoAndRedoOfTheSerialNumber() {
        PutBytes(All(), kSerialBase,
                 QByteArray("OLD1\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16));
        RadioInfoWindow* w = Open();
        QLineEdit* edit = SerialEdit(w);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("n"));
        QCOMPARE(Serial(All()), QByteArray("N               "));
        QTest::keyClicks(edit, QStringLiteral("2"));
        QCOMPARE(Serial(All()), QByteArray("N2              "));

        frm->DoCommand(Command::Undo);
        QCOMPARE(Serial(All()).toHex(' '),
                 QByteArray("OLD1\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16).toHex(' '));
        QCOMPARE(edit->text(), QStringLiteral("OLD1            "));
        QVERIFY(!frm->Document().Modified());
        QVERIFY(!frm->Document().CanUndo());
        frm->DoCommand(Command::Redo);
        QCOMPARE(Serial(All()), QByteArray("N2              "));
        QCOMPARE(edit->text(), QStringLiteral("N2              "));
        QVERIFY(frm->Document().Modified());

        w->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        QTRY_VERIFY(ChildWindow(ChildKind::InfoMsg).isNull());
        QCOMPARE(Serial(All()), QByteArray("N2              "));
    }

    // A configuration that does not allow serial editing shows the number read-only and
    // stores nothing.
    void serialNotEditable() {
        All().SerialEditable = false;
        RadioInfoWindow* w = Open();
        QLineEdit* edit = SerialEdit(w);
        QVERIFY(edit->isReadOnly());
        edit->setText(QStringLiteral("X1"));
        w->StoreSerial();
        QCOMPARE(Serial(All()), kBlankSerial);
        QVERIFY(!frm->Document().Modified());
        QVERIFY(!frm->Document().CanUndo());
    }

    // The report's title block: the product, then the model, band and serial number with
    // their captions as the window shows them; the write time is not part of it. Without the
    // window it is the same.
    void printTitle_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("open window") << true;
        QTest::newRow("no window") << false;
    }
    void printTitle() {
        QFETCH(bool, open);
        const TMacType* uhf = KnownModels().Items(2);
        SelectModelBand(All(), uhf->Code, QStringLiteral("410.000 - 470.000MHz"), 0xA5, true);
        PutBytes(All(), kSerialBase,
                 QByteArray("SN0042\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16));
        if (open)
            Open();
        const TReportTitles titles = GatherReport(All(), Context().Catalogue).Titles;
        QCOMPARE(titles.size(), 1);
        const TReportTitle& t = titles.first();
        QCOMPARE((QStringList{t.Title, t.AField, t.AValue, t.BField, t.BValue, t.CField, t.CValue}),
                 (QStringList{"KX-5N", "Model Type", "KX-5N(UHF)", "Frequency[MHz]",
                              "410.000 - 470.000MHz", "Serial Number", "SN0042          "}));
        QVERIFY(!frm->Document().Modified());
    }

    // A serial number stored in lower case or with punctuation (from a file or a radio): the
    // field shows it in its capitals, and so do the report and the channel list, which are made
    // from the configuration; neither opening the window nor its refresh after a change elsewhere
    // stores anything.
    void serialShownAndPrintedInCapitals_data() {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<bool>("whileOpen"); // arrives while the window is open, else before
        QTest::addColumn<QString>("shown");
        const QByteArray lower("kx0098ab\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16);
        const QByteArray punctuation("kx-0098/a\0\x7F    Z", 16);
        QTest::newRow("lower case, before the window opens")
            << lower << false << "KX0098AB        ";
        QTest::newRow("lower case, while the window is open")
            << lower << true << "KX0098AB        ";
        QTest::newRow("punctuation and bytes no one typed")
            << punctuation << false << "KX 0098 A      Z";
    }
    void serialShownAndPrintedInCapitals() {
        QFETCH(QByteArray, serial);
        QFETCH(bool, whileOpen);
        QFETCH(QString, shown);
        const QString change = QStringLiteral("Serial from elsewhere");
        RadioInfoWindow* w = nullptr;
        if (whileOpen) {
            w = Open();
            frm->Document().Edit(change, [this, &serial] { PutBytes(All(), kSerialBase, serial); });
        } else {
            PutBytes(All(), kSerialBase, serial);
            w = Open();
        }
        QCOMPARE(Text(w, "cxSerial"), shown);
        QCOMPARE(Serial(All()), serial);
        QCOMPARE(frm->Document().UndoText(), whileOpen ? change : QString());
        QCOMPARE(frm->Document().Modified(), whileOpen);
        QCOMPARE(GatherReport(All(), Context().Catalogue).Titles.first().CValue, shown);
        QCOMPARE(ChannelListOf(All(), Context().Catalogue).Identity.at(InfoSerial).at(1),
                 shown.trimmed());
    }

    // In another language the captions are translated, and so are the report's captions and
    // the name of an undo step.
    void chineseCaptions() {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        AppSettings().LanguageIndex = 1;
        AppSettings().LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        RadioInfoWindow* w = Open();
        QCOMPARE(w->windowTitle(), QStringLiteral("对讲机信息"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label4"))->text(),
                 QStringLiteral("写频时间"));
        QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(),
                 QStringLiteral("关闭(&C)"));
        const TReportTitles titles = GatherReport(All(), Context().Catalogue).Titles;
        QCOMPARE(titles.first().AField, QStringLiteral("机型"));
        QCOMPARE(titles.first().CField, QStringLiteral("序列号"));
        QLineEdit* edit = SerialEdit(w);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("q"));
        QCOMPARE(Serial(All()), QByteArray("Q               "));
        QCOMPARE(frm->Document().UndoText(), QStringLiteral("序列号 Q"));
    }
};

KX5N_TEST_MAIN(TestInfoMsg)
#include "tst_infomsg.moc"
