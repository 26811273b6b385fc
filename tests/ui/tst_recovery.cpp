// The recovery copy of unsaved changes in the desktop program: kept while the document is
// modified and gone once it is not, and the offer at start-up of the copies that programs no
// longer running left, with Recover, Discard and damaged copies.

#include "DataFile.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "Recovery.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/RecoveryKeeper.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace kx5n;
using namespace kx5n::test;

namespace {

constexpr int kScribbled = 0x020; // a byte of channel 2's record, 0xFF in a new image

// The recovery copies in folder, the lock files left aside.
QStringList Copies(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.recovery*")}, QDir::Files, QDir::Name);
}

} // namespace

class TestRecovery : public QObject, private MainFrmRig {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> state_;

    QString Folder() const { return state_->filePath(QStringLiteral("kx5n")); }

    void Scribble(quint8 value) {
        QVERIFY(Doc().Edit(QStringLiteral("scribble"), [&] { All().Image[kScribbled] = value; }));
    }

    // A copy of config as a program that ended without saving it leaves behind, kept at when.
    void LeaveCopy(const TALL& config, const QString& fileName, const QDateTime& when) {
        RecoveryStore ended(Folder());
        ended.Write(config, fileName, when);
    }

    // A configuration that differs from a new one, as the copy a test leaves holds it.
    static TALL EditedConfig(quint8 value) {
        TALL all;
        StartNewConfiguration(all, kRigStart);
        all.Image[kScribbled] = value;
        WriteIdentity(all);
        return all;
    }

private slots:
    void init() {
        SetUp();
        state_ = std::make_unique<QTemporaryDir>();
        QVERIFY(state_->isValid());
    }
    void cleanup() {
        TearDown();
        state_.reset();
    }

    // A change is copied a moment later, without a call from anyone; the copy is the document.
    void changeIsCopiedSoon() {
        Doc().SetFileName(QStringLiteral("/data/radio.dat"));
        RecoveryKeeper keeper(Doc(), Services(), Context().Catalogue, Folder());
        Scribble(0x42);
        Scribble(0x43);
        QVERIFY(!QFileInfo::exists(keeper.CopyPath()));
        QTRY_VERIFY(QFileInfo::exists(keeper.CopyPath()));
        const TRecoveryCopy copy = DecodeRecoveryCopy(ReadFile(keeper.CopyPath()));
        QCOMPARE(copy.FileName, QStringLiteral("/data/radio.dat"));
        QCOMPARE(copy.Written, kRigStart);
        TALL recovered;
        LoadRecoveryCopy(recovered, copy);
        QCOMPARE(recovered.Image[kScribbled], quint8(0x43));
    }

    // What leaves the document without unsaved changes removes its copy; what leaves it with
    // some keeps one.
    void copyFollowsModified_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("kept");
        QTest::newRow("saved") << "saved" << false;
        QTest::newRow("undone to the saved state") << "undone" << false;
        QTest::newRow("replaced: New, Open") << "replaced" << false;
        QTest::newRow("replaced by a read") << "read" << true;
        QTest::newRow("a further edit") << "edited" << true;
        QTest::newRow("the program ends") << "ended" << false;
    }
    void copyFollowsModified() {
        QFETCH(QString, event);
        QFETCH(bool, kept);
        auto keeper =
            std::make_unique<RecoveryKeeper>(Doc(), Services(), Context().Catalogue, Folder());
        Scribble(0x42);
        QVERIFY(keeper->WriteNow());
        QCOMPARE(Copies(Folder()).size(), 1);

        if (event == QLatin1String("saved"))
            Doc().MarkSaved();
        else if (event == QLatin1String("undone"))
            Doc().Undo();
        else if (event == QLatin1String("replaced"))
            Doc().Replaced();
        else if (event == QLatin1String("read"))
            Doc().Replaced(true);
        else if (event == QLatin1String("edited"))
            Scribble(0x43);
        else if (event == QLatin1String("ended"))
            keeper.reset();

        if (kept)
            QTRY_COMPARE(Copies(Folder()).size(), 1);
        else
            QCOMPARE(QDir(Folder()).entryList(QDir::Files), QStringList());
    }

    // A copy that cannot be written is said once, not after every change.
    void failureIsSaidOnce() {
        const QString blocked = state_->filePath(QStringLiteral("file"));
        WriteFile(blocked, "not a folder");
        Boxes boxes(Services());
        RecoveryKeeper keeper(Doc(), Services(), Context().Catalogue,
                              blocked + QStringLiteral("/kx5n"));
        Scribble(0x42);
        QVERIFY(!keeper.WriteNow());
        Scribble(0x43);
        QVERIFY(!keeper.WriteNow());
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown[0].text.startsWith(
            QStringLiteral("The unsaved changes cannot be kept in a recovery copy: ")));
        QVERIFY(boxes.shown[0].text.endsWith(QStringLiteral(". Save them to a file soon.")));
    }

    // Closing the window after "No" to saving ends the program normally: the copy goes. A close
    // that is called off keeps it.
    void windowClosing_data() {
        QTest::addColumn<QList<int>>("answers"); // to "exit?" and "save the changes?"
        QTest::addColumn<bool>("kept");
        QTest::newRow("exit, changes let go") << QList<int>{kMsgYes, kMsgNo} << false;
        QTest::newRow("exit called off") << QList<int>{kMsgNo} << true;
    }
    void windowClosing() {
        QFETCH(QList<int>, answers);
        QFETCH(bool, kept);
        stateDir = Folder();
        Start();
        Scribble(0x42);
        QTRY_COMPARE(Copies(Folder()).size(), 1);
        {
            Boxes boxes(Services());
            boxes.answers = answers;
            frm->close();
            QCOMPARE(boxes.shown.size(), answers.size());
        }
        if (!frm->isVisible())
            frm.reset();
        QCOMPARE(Copies(Folder()).size(), kept ? 1 : 0);
    }

    void offer_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QDateTime>("kept");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        const QString named = QStringLiteral("/data/radio.dat");
        QTest::newRow("named, Recover")
            << named << kRigStart.addSecs(-60) << kMsgYes
            << "Unsaved changes to radio.dat from 05:05 were kept when the program ended. "
               "Recover them?";
        QTest::newRow("named, Discard")
            << named << kRigStart << kMsgNo
            << "Unsaved changes to radio.dat from 05:06 were kept when the program ended. "
               "Recover them?";
        QTest::newRow("unnamed, Recover")
            << QString() << kRigStart << kMsgYes
            << "Unsaved changes to an unnamed configuration from 05:06 were kept when the "
               "program ended. Recover them?";
        // The time alone would pass yesterday's changes off as today's.
        QTest::newRow("kept yesterday")
            << named << kRigStart.addDays(-1) << kMsgYes
            << "Unsaved changes to radio.dat from 2026/03/03 05:06 were kept when the program "
               "ended. Recover them?";
    }
    void offer() {
        QFETCH(QString, fileName);
        QFETCH(QDateTime, kept);
        QFETCH(int, answer);
        QFETCH(QString, question);
        const TALL edited = EditedConfig(0x42);
        LeaveCopy(edited, fileName, kept);
        stateDir = Folder();
        Start();
        const auto before = All().Image;
        Boxes boxes(Services());
        boxes.answer = answer;

        frm->OfferRecovery();
        QCOMPARE(boxes.Texts(), QStringList{question});
        QCOMPARE(boxes.shown[0].kind, kMsgQuestion);
        // Recover overwrites nothing: Enter answers it.
        QCOMPARE(boxes.shown[0].defaultButton, kMsgYes);
        QCOMPARE(boxes.shown[0].details, fileName);

        const QStringList copies = Copies(Folder());
        if (answer == kMsgYes) {
            QCOMPARE(All().Image, edited.Image);
            QCOMPARE(Doc().FileName(), fileName);
            QVERIFY(Doc().Modified());
            // This program's own copy now, of the same changes.
            QCOMPARE(copies.size(), 1);
            const TRecoveryCopy own =
                DecodeRecoveryCopy(ReadFile(QDir(Folder()).filePath(copies[0])));
            QCOMPARE(own.FileName, fileName);
            QVERIFY(FindLeftRecoveries(Folder()).Left.empty());
        } else {
            QCOMPARE(All().Image, before);
            QVERIFY(Doc().FileName().isEmpty());
            QVERIFY(!Doc().Modified());
            QCOMPARE(copies, QStringList());
        }
    }

    // The newest first; one recovered ends the offer, and the rest wait for the next start.
    void severalCopies_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<quint8>("recovered"); // 0: none
        QTest::addColumn<QStringList>("left");
        QTest::newRow("newest recovered") << QList<int>{kMsgYes} << QStringList{"new.dat"}
                                          << quint8(0x02) << QStringList{"/data/old.dat"};
        QTest::newRow("newest discarded, older recovered")
            << QList<int>{kMsgNo, kMsgYes} << QStringList{"new.dat", "old.dat"} << quint8(0x01)
            << QStringList{};
        QTest::newRow("both discarded")
            << QList<int>{kMsgNo, kMsgNo} << QStringList{"new.dat", "old.dat"} << quint8(0)
            << QStringList{};
    }
    void severalCopies() {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, asked);
        QFETCH(quint8, recovered);
        QFETCH(QStringList, left);
        LeaveCopy(EditedConfig(0x01), QStringLiteral("/data/old.dat"), kRigStart.addSecs(-120));
        LeaveCopy(EditedConfig(0x02), QStringLiteral("/data/new.dat"), kRigStart.addSecs(-60));
        stateDir = Folder();
        Start();
        {
            Boxes boxes(Services());
            boxes.answers = answers;
            frm->OfferRecovery();
            QStringList names;
            for (const Box& box : boxes.shown)
                names << box.text.section(QLatin1Char(' '), 3, 3);
            QCOMPARE(names, asked);
        }
        QCOMPARE(All().Image[kScribbled], recovered ? recovered : quint8(0xFF));
        frm.reset(); // this program's own copy goes with it
        QStringList remaining;
        for (const LeftRecovery& copy : FindLeftRecoveries(Folder()).Left)
            remaining << copy.Copy().FileName;
        QCOMPARE(remaining, left);
    }

    void damagedCopyIsSetAsideAndSaid() {
        QDir().mkpath(Folder());
        const QString path = QDir(Folder()).filePath(QStringLiteral("kx5n-77-a1.recovery"));
        WriteFile(path, QByteArrayLiteral("KX5N recovery copy 1\nfile \ntime 0\ndata 2064\n"));
        stateDir = Folder();
        Start();
        const auto before = All().Image;
        Boxes boxes(Services());

        frm->OfferRecovery();
        QCOMPARE(boxes.Texts(),
                 QStringList{QStringLiteral("A copy of unsaved changes kept when the program ended "
                                            "is damaged and cannot be used. It was set aside as "
                                            "%1.damaged.")
                                 .arg(path)});
        QCOMPARE(boxes.shown[0].kind, kMsgInfo);
        QVERIFY(!boxes.shown[0].details.isEmpty());
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFileInfo::exists(path + QStringLiteral(".damaged")));
        QCOMPARE(All().Image, before);
        QVERIFY(!Doc().Modified());
    }
};

KX5N_TEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
