// File > Open Recent: which files enter it and how the menu shows them, what choosing one asks
// and opens, a file that is gone, Clear Menu, and the list kept for the next start.

#include "DataFile.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"

#include <QAction>
#include <QDir>
#include <QMenu>

using namespace kx5n;
using namespace kx5n::test;

namespace {

const QString kSaveQuestion = QStringLiteral("Do you wish to save the changes?");

} // namespace

class TestOpenRecent : public QObject, private MainFrmRig {
    Q_OBJECT

private:
    QMenu* RecentMenu() const { return frm->findChild<QMenu*>(QStringLiteral("nRecent")); }
    // The menu's item texts as shown, "" for the separator.
    QStringList Items() const {
        QStringList texts;
        for (QAction* item : RecentMenu()->actions())
            texts << item->text();
        return texts;
    }
    QAction* Entry(int index) const { return RecentMenu()->actions().at(index); }
    // A data file of the current configuration, in a folder of the test's made as needed.
    QString DataFile(const QString& name) {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).path());
        WriteDataFile(All(), path, kRigStart);
        return path;
    }
    // An edit the user has not saved yet.
    void Edit() {
        All().Image[0x20] = 0x42;
        frm->Document().ResetHistory(true);
    }

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    // Opened and saved files enter, newest first; twins by name show their folders, an ampersand
    // of a name stays one; each entry's tip is its whole path; the list is there at the next
    // start; Clear Menu empties it for good.
    void openedAndSavedFilesAreListed() {
        Start();
        QVERIFY(!RecentMenu()->isEnabled());
        const QString north = DataFile(QStringLiteral("north/radio.dat"));
        const QString south = DataFile(QStringLiteral("south/radio.dat"));
        const QString rnd = DataFile(QStringLiteral("R&D.dat"));
        QVERIFY(frm->OpenDataFile(north));
        QVERIFY(frm->OpenDataFile(rnd));
        const QStringList shown{"&1 south/radio.dat", "&2 R&&D.dat", "&3 north/radio.dat", "",
                                "&Clear Menu"};
        {
            Dialogs files(Services());
            files.paths << south;
            Boxes boxes(Services()); // Yes: replace the file, then exit
            frm->DoCommand(Command::SaveAs);
            QCOMPARE(Items(), shown);
            QVERIFY(RecentMenu()->isEnabled());
            QCOMPARE(Entry(0)->statusTip(), QDir::toNativeSeparators(south));
            QCOMPARE(Entry(0)->toolTip(), QDir::toNativeSeparators(south));
            QVERIFY(frm->close());
        }
        Start();
        QCOMPARE(Items(), shown);

        frm->findChild<QAction*>(QStringLiteral("nClearRecent"))->trigger();
        QCOMPARE(Items(), (QStringList{"", "&Clear Menu"}));
        QVERIFY(!RecentMenu()->isEnabled());
        Start();
        QVERIFY(!RecentMenu()->isEnabled());
    }

    // A file that could not be opened does not enter; one that could is not listed twice.
    void onlyFilesOpenedEnter() {
        Start();
        const QString good = DataFile(QStringLiteral("good.dat"));
        const QString bad = Path(QStringLiteral("bad.dat"));
        WriteFile(bad, "not a data file");
        Boxes boxes(Services());
        QVERIFY(frm->OpenDataFile(good));
        QVERIFY(!frm->OpenDataFile(bad));
        QVERIFY(frm->OpenDataFile(good));
        QCOMPARE(Items(), (QStringList{"&1 good.dat", "", "&Clear Menu"}));
    }

    // Choosing an entry asks about unsaved changes as Open does, and opens the file unless the
    // save the user asked for did not happen.
    void choosingAnEntry_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("nothing to save") << false << kMsgYes << true;
        QTest::newRow("unsaved, No") << true << kMsgNo << true;
        QTest::newRow("unsaved, Yes, save cancelled") << true << kMsgYes << false;
    }
    void choosingAnEntry() {
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, opened);
        Start();
        const QString path = DataFile(QStringLiteral("radio.dat"));
        QVERIFY(frm->OpenDataFile(path));
        frm->DoCommand(Command::New);
        if (edited)
            Edit();
        Boxes boxes(Services());
        boxes.answer = answer;
        Dialogs files(Services()); // the save dialog, if any, is cancelled
        Entry(0)->trigger();
        QCOMPARE(boxes.Texts(), edited ? QStringList{kSaveQuestion} : QStringList{});
        QCOMPARE(frm->Document().FileName(), opened ? RecentFileKey(path) : QString());
        QCOMPARE(frm->Document().Modified(), !opened);
    }

    // A file that is gone is said so, without a save question for nothing, and leaves the list.
    void aFileThatIsGone() {
        Start();
        const QString gone = DataFile(QStringLiteral("gone.dat"));
        const QString kept = DataFile(QStringLiteral("kept.dat"));
        QVERIFY(frm->OpenDataFile(gone));
        QVERIFY(frm->OpenDataFile(kept));
        const QString stored = RecentFileKey(gone);
        QVERIFY(QFile::remove(gone));
        Edit();
        {
            Boxes boxes(Services());
            Entry(1)->trigger();
            QCOMPARE(boxes.Texts(),
                     QStringList{QStringLiteral("The file %1 no longer exists. It has been "
                                                "removed from the recent files.")
                                     .arg(QDir::toNativeSeparators(stored))});
            QCOMPARE(boxes.shown.at(0).kind, kMsgInfo);
        }
        QCOMPARE(Items(), (QStringList{"&1 kept.dat", "", "&Clear Menu"}));
        QVERIFY(frm->Document().Modified()); // the configuration is untouched
        Start();
        QCOMPARE(Items(), (QStringList{"&1 kept.dat", "", "&Clear Menu"}));
    }
};

KX5N_TEST_MAIN(TestOpenRecent)
#include "tst_openrecent.moc"
