// Saving a file: what is replaced, what is written into directly, what is refused, and what a
// failed save leaves behind.
#include "Errors.h"
#include "FailingSync.h"
#include "SafeSave.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#endif

using namespace kx5n;
using kx5n::test::FailingSync;
using kx5n::test::ReadFile;
using kx5n::test::WriteFile;

namespace {

// The two contents differ in length and in every byte, so each read-back compare tells which of
// them a file holds.
const QByteArray kNew = QByteArray(2064, '\x5A');
const QByteArray kOld = QByteArray("the previous contents");

#ifdef Q_OS_UNIX
// The result of stat is not checked: for a missing path the zero-initialised struct comes back, so
// st_mode and st_ino read as 0 instead of failing the test.
struct stat StatOf(const QString& path) {
    struct stat st {};
    stat(QFile::encodeName(path).constData(), &st);
    return st;
}

#endif

} // namespace

// Each test function and each data row gets a fresh temporary directory from init, so Entries can
// check that a save left nothing beside the files the test made.
class TestSafeSave : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // The name may contain a subfolder, as in "sub/real.dat"; the folder itself is not created
    // here.
    QString Path(const QString& name) const { return dir_->filePath(name); }
    // Hidden is needed because the save's temporary names start with a dot, and System because
    // QDir lists dangling links, pipes and device nodes only with it; names come back sorted by
    // name, which is why the tests sort their expected lists.
    QStringList Entries() const {
        return QDir(dir_->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    // Replacing the pointer destroys the previous QTemporaryDir, which removes it with everything
    // a test left in it.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    // The entry check shows that neither a temporary file nor a backup is left beside the saved
    // file.
    void replacesRegularFile() {
        const QString p = Path(QStringLiteral("a.dat"));
        WriteFile(p, kOld);
        SaveFileBytes(p, kNew, QStringLiteral("data file"));
        QCOMPARE(ReadFile(p), kNew);
        QCOMPARE(Entries(), QStringList{QStringLiteral("a.dat")});
    }

#ifdef Q_OS_UNIX
    // Only a leftover whose save is certainly over (its lock is free) is removed: never the
    // temporary file of a save still running, never a link, never another file's.
    void leftoverTemporaries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // "killed" (unlocked file), "running" (locked), "link"
        QTest::addColumn<bool>("removed");
        QTest::newRow("leftover of a killed save") << ".a.dat.4321-1.kx5n-save"
                                                   << "killed" << true;
        QTest::newRow("temporary of a running save") << ".a.dat.4321-2.kx5n-save"
                                                     << "running" << false;
        QTest::newRow("link at a leftover's name") << ".a.dat.4321-1.kx5n-save"
                                                   << "link" << false;
        QTest::newRow("another file's leftover") << ".b.dat.4321-1.kx5n-save"
                                                 << "killed" << false;
        QTest::newRow("a name of the user's") << ".a.dat.mine.kx5n-save"
                                              << "killed" << false;
    }
    // Each row puts a file or link at a name like a temporary's before saving a.dat; "victim" is
    // the link's target, so a save that followed the link or removed its target would show in its
    // contents or in the entries.
    void leftoverTemporaries() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        const QString p = Path(QStringLiteral("a.dat"));
        WriteFile(p, kOld);
        const QString victim = Path(QStringLiteral("victim"));
        WriteFile(victim, kOld);
        // The descriptor stays -1 except in the "running" row, and the guard closes only a real
        // descriptor.
        int fd = -1;
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(victim, Path(name)));
        } else {
            WriteFile(Path(name), QByteArray(1000, '\0'));
        }
        if (kind == QLatin1String("running")) {
            // The exclusive flock lock is held for as long as the descriptor is open, which is how
            // this row makes the file look like a running save's.
            fd = open(QFile::encodeName(Path(name)).constData(), O_WRONLY | O_CLOEXEC);
            QVERIFY(fd >= 0);
            QCOMPARE(flock(fd, LOCK_EX), 0);
        }
        // The guard closes the descriptor only when the test function returns, after the checks,
        // so the lock is held throughout the save.
        const auto closer = qScopeGuard([fd] {
            if (fd >= 0)
                close(fd);
        });

        SaveFileBytes(p, kNew, QStringLiteral("data file"));
        QCOMPARE(ReadFile(p), kNew);
        // This holds in the link row too: the save neither wrote through the link nor touched the
        // file it names.
        QCOMPARE(ReadFile(victim), kOld);
        // A row whose file must stay adds its name; sorting matches the name order Entries
        // returns, where dot names come first.
        QStringList expected{QStringLiteral("a.dat"), QStringLiteral("victim")};
        if (!removed) {
            expected << name;
        }
        expected.sort();
        QCOMPARE(Entries(), expected);
    }

    // A name the save would take for its temporary file is held by something else: a link (which
    // must not be written through), a folder, a locked file. The save takes the next name.
    void takenTemporaryName_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("link to a file") << "link";
        QTest::newRow("folder") << "folder";
        QTest::newRow("file of a running save") << "running";
    }
    void takenTemporaryName() {
        QFETCH(QString, kind);
        const QString p = Path(QStringLiteral("a.dat"));
        WriteFile(p, kOld);
        const QString victim = Path(QStringLiteral("victim"));
        const QString nowhere = Path(QStringLiteral("nowhere"));
        WriteFile(victim, kOld);
        // The test occupies the first name the save would try, so the save must pass over it to
        // another name.
        const QString taken = SaveTemporaryPath(p);
        int fd = -1;
        if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(nowhere, taken));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(victim, taken));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(taken));
        } else {
            WriteFile(taken, kOld);
            // Read-only access is enough for flock, which is all this descriptor is for.
            fd = open(QFile::encodeName(taken).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(fd >= 0);
            QCOMPARE(flock(fd, LOCK_EX), 0);
        }
        const auto closer = qScopeGuard([fd] {
            if (fd >= 0)
                close(fd);
        });

        SaveFileBytes(p, kNew, QStringLiteral("data file"));
        QCOMPARE(ReadFile(p), kNew);
        QCOMPARE(ReadFile(victim), kOld);
        // A dangling link at the taken name was not followed: its missing target was never
        // created.
        QVERIFY(!QFileInfo::exists(nowhere));
        // exists() is false for a dangling link, so isSymLink covers that row while exists covers
        // the folder and the locked file.
        QVERIFY(QFileInfo(taken).isSymLink() || QFileInfo(taken).exists());
        // Only the taken name is added to the entries, so the temporary file the save used instead
        // is gone after the save.
        QStringList expected{QStringLiteral("a.dat"), QFileInfo(taken).fileName(),
                             QStringLiteral("victim")};
        expected.sort();
        QCOMPARE(Entries(), expected);
    }

    // A new file is made only where no name is: not through a link, not over a file.
    void newFileOnlyWhereNothingIs_data() {
        QTest::addColumn<QString>("kind"); // what is at the name first; "" for nothing
        QTest::newRow("nothing") << "";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("link to a file") << "link";
        QTest::newRow("file") << "file";
    }
    // SaveNewFileBytes reports by its return value, not by an exception: true only in the row
    // where nothing was at the name, false in each row where a link or file was already there.
    void newFileOnlyWhereNothingIs() {
        QFETCH(QString, kind);
        const QString p = Path(QStringLiteral("new.dat"));
        const QString victim = Path(QStringLiteral("victim"));
        const QString nowhere = Path(QStringLiteral("nowhere"));
        WriteFile(victim, kOld);
        if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(nowhere, p));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(victim, p));
        } else if (kind == QLatin1String("file")) {
            WriteFile(p, kOld);
        }

        // In the link rows the link is still a link afterwards and its target, victim, keeps kOld.
        QCOMPARE(SaveNewFileBytes(p, kNew, QStringLiteral("backup")), kind.isEmpty());
        QCOMPARE(ReadFile(victim), kOld);
        QVERIFY(!QFileInfo::exists(nowhere));
        QCOMPARE(QFileInfo(p).isSymLink(),
                 kind == QLatin1String("dangling") || kind == QLatin1String("link"));
        if (kind.isEmpty()) {
            QCOMPARE(ReadFile(p), kNew);
        } else if (kind == QLatin1String("file")) {
            QCOMPARE(ReadFile(p), kOld);
        }
        // In every row only the two names remain: the refused saves left no temporary behind
        // either.
        QCOMPARE(Entries(), QStringList({QStringLiteral("new.dat"), QStringLiteral("victim")}));
    }

    void symbolicLinksAreFollowed_data() {
        QTest::addColumn<QString>("target");    // where the file lives
        QTest::addColumn<QStringList>("links"); // link name -> next name, the first is saved to
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to a file")
            << QStringLiteral("real.dat") << QStringList{QStringLiteral("link.dat")} << true;
        QTest::newRow("link to a link")
            << QStringLiteral("real.dat")
            << QStringList{QStringLiteral("l1.dat"), QStringLiteral("l2.dat")} << true;
        QTest::newRow("dangling link")
            << QStringLiteral("new.dat") << QStringList{QStringLiteral("link.dat")} << false;
        QTest::newRow("link into a subfolder")
            << QStringLiteral("sub/real.dat") << QStringList{QStringLiteral("link.dat")} << true;
    }
    // The save is given the first link's name; the bytes must land in the file at the end of the
    // chain, and each link must still be a link afterwards.
    void symbolicLinksAreFollowed() {
        QFETCH(QString, target);
        QFETCH(QStringList, links);
        QFETCH(bool, targetExists);
        // The subfolder is made in every row so that the "link into a subfolder" row has a folder
        // to hold its target; other rows do not use it.
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("sub")));
        if (targetExists) {
            WriteFile(Path(target), kOld);
        }
        // Relative links, as users make them: each names the next, the last names the target.
        for (int i = 0; i < links.size(); ++i) {
            // In "link to a link", l1.dat names l2.dat and l2.dat names real.dat; relative targets
            // resolve against the temporary directory, where the links are.
            const QString next = i + 1 < links.size() ? links[i + 1] : target;
            QCOMPARE(symlink(QFile::encodeName(next).constData(),
                             QFile::encodeName(Path(links[i])).constData()),
                     0);
        }
        SaveFileBytes(Path(links.first()), kNew, QStringLiteral("data file"));
        QCOMPARE(ReadFile(Path(target)), kNew);
        // isFile is true also for a link to a file, so !isSymLink is what shows a regular file now
        // sits at the target.
        QVERIFY(QFileInfo(Path(target)).isFile() && !QFileInfo(Path(target)).isSymLink());
        for (const QString& link : links) {
            QVERIFY2(QFileInfo(Path(link)).isSymLink(), qPrintable(link));
        }
    }

    void specialFiles_data() {
        QTest::addColumn<int>("kind");      // S_IFIFO, S_IFCHR or S_IFBLK
        QTest::addColumn<bool>("accepted"); // written into, or refused
        QTest::newRow("pipe") << int(S_IFIFO) << true;
        QTest::newRow("character device") << int(S_IFCHR) << true;
        QTest::newRow("block device") << int(S_IFBLK) << false;
    }
    // Pipe and character device rows must be written into in place; the block device row must be
    // refused with a message naming the path, and in each row the node itself must stay.
    void specialFiles() {
        QFETCH(int, kind);
        QFETCH(bool, accepted);
        const QString p = Path(QStringLiteral("node.dat"));
        const QByteArray native = QFile::encodeName(p);
        // A null device (1, 3) and an unbound loop device (7, 0) of our own: harmless either way.
        const dev_t device = kind == S_IFCHR ? makedev(1, 3) : makedev(7, 0);
        // Making device nodes usually needs privilege; when mknod fails the row is skipped rather
        // than failed.
        if (mknod(native.constData(), mode_t(kind) | 0600, kind == S_IFIFO ? 0 : device) != 0) {
            QSKIP(qPrintable(QStringLiteral("cannot make the node: %1").arg(strerror(errno))));
        }

        QByteArray received;
        std::thread reader;
        if (kind == S_IFIFO) {
            // Opening a pipe for writing blocks until someone opens it for reading, so the reader
            // must run beside the save; received is read only after join.
            reader = std::thread([&] { received = ReadFile(p); });
        }
        QString error;
        try {
            SaveFileBytes(p, kNew, QStringLiteral("data file"));
        } catch (const FileError& e) {
            error = e.message();
        }
        if (reader.joinable()) {
            // Should the save not have opened the pipe, this lets the reader see its end.
            const int fd = open(native.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                close(fd);
            }
            reader.join();
            QCOMPARE(received, kNew);
        }

        // An empty message means no FileError was thrown, which is what accepted requires.
        QCOMPARE(error.isEmpty(), accepted);
        if (!accepted) {
            QVERIFY2(error.contains(p) && error.contains(QLatin1String("not a regular file")),
                     qPrintable(error));
        }
        // The node is still the node it was, and nothing was left beside it.
        QCOMPARE(int(StatOf(p).st_mode & S_IFMT), kind);
        QCOMPARE(Entries(), QStringList{QStringLiteral("node.dat")});
    }

    // kx5n-cli new -o /dev/stdout >> all.dat: the shell's descriptor appends, a reopened path
    // would write over the start of the file.
    void heldDescriptorAppends_data() {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("/dev/fd") << QStringLiteral("/dev/fd/%1");
        QTest::newRow("/proc/self/fd") << QStringLiteral("/proc/self/fd/%1");
    }
    // The test holds the file open with O_APPEND and hands the save a path naming that descriptor;
    // the result kOld followed by kNew shows the save wrote through the held descriptor at its
    // end.
    void heldDescriptorAppends() {
        QFETCH(QString, pattern);
        const QString p = Path(QStringLiteral("all.dat"));
        WriteFile(p, kOld);
        const int fd = open(QFile::encodeName(p).constData(), O_WRONLY | O_APPEND);
        QVERIFY(fd >= 0);
        const auto closer = qScopeGuard([fd] { close(fd); });
        // The pattern gets the descriptor's number, as in "/dev/fd/5".
        SaveFileBytes(pattern.arg(fd), kNew, QStringLiteral("data file"));
        QCOMPARE(ReadFile(p), kOld + kNew);
    }

    // A log written piece by piece: a file is emptied when opened and written in place, so the
    // pieces before a failure stay; a held descriptor appends as a save to it does.
    void appendingFileWritesInPlace_data() {
        QTest::addColumn<QString>("opened"); // "FD" stands for the held descriptor's number
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("new file") << "new.log" << QByteArray("one two ");
        QTest::newRow("file with earlier contents") << "old.log" << QByteArray("one two ");
        QTest::newRow("link to a file") << "link.log" << QByteArray("one two ");
        QTest::newRow("held descriptor") << "/dev/fd/FD" << kOld + "one two ";
    }
    // Each row opens one name as an AppendingFile and appends two pieces: new.log is created,
    // old.log and the link to it are emptied first, and the held descriptor keeps kOld in front.
    void appendingFileWritesInPlace() {
        QFETCH(QString, opened);
        QFETCH(QByteArray, result);
        const QString old = Path(QStringLiteral("old.log"));
        WriteFile(old, kOld);
        QCOMPARE(
            symlink("old.log", QFile::encodeName(Path(QStringLiteral("link.log"))).constData()), 0);
        const int fd = open(QFile::encodeName(old).constData(), O_WRONLY | O_APPEND);
        QVERIFY(fd >= 0);
        const auto closer = qScopeGuard([fd] { close(fd); });
        // Only the held-descriptor row starts with a slash; its "FD" becomes the descriptor's
        // number, as in "/dev/fd/5", while other names are joined to the temporary directory.
        const QString path =
            opened.startsWith(QLatin1Char('/'))
                ? QString(opened).replace(QStringLiteral("FD"), QString::number(fd))
                : Path(opened);
        // old.log keeping its inode afterwards shows it was written in place, never replaced by a
        // new file, in every row.
        const ino_t before = StatOf(old).st_ino;
        {
            // The file lives only in this block, so it is gone before its contents are read back.
            AppendingFile file(path, QStringLiteral("the log"));
            file.Append("one ");
            file.Append("two ");
        }
        QCOMPARE(ReadFile(path), result);
        QCOMPARE(StatOf(old).st_ino, before);
        QVERIFY(QFileInfo(Path(QStringLiteral("link.log"))).isSymLink());
    }

    // /dev/full opens but refuses every write with ENOSPC, so the constructor must succeed and the
    // first Append must throw.
    void appendingFileOnAFullDisk() {
        AppendingFile file(QStringLiteral("/dev/full"), QStringLiteral("the log"));
        try {
            file.Append("one ");
            QFAIL("the piece was taken");
        } catch (const FileError& e) {
            // The message is compared whole: the verb, the caption, the path in quotes, then the
            // system's text for ENOSPC.
            QCOMPARE(e.message(), QStringLiteral("Cannot write the log '/dev/full': ") +
                                      SystemErrorText(ENOSPC));
        }
    }

    void ownerGroupAndModeAreKept() {
        const QString p = Path(QStringLiteral("a.dat"));
        WriteFile(p, kOld);
        const QByteArray native = QFile::encodeName(p);
        // A mode other than the one a newly made file would likely get, so a replacement that did
        // not copy the mode shows here.
        QCOMPARE(chmod(native.constData(), 0640), 0);
        // Only root can give a file away; others check what they can: the mode.
        const bool root = geteuid() == 0;
        if (root) {
            QCOMPARE(chown(native.constData(), 4321, 4322), 0);
        }
        const struct stat before = StatOf(p);

        SaveFileBytes(p, kNew, QStringLiteral("data file"));
        const struct stat after = StatOf(p);
        QCOMPARE(ReadFile(p), kNew);
        // Masking with 07777 compares the permission bits and the setuid, setgid and sticky bits,
        // leaving out the file type.
        QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QVERIFY(after.st_ino != before.st_ino); // replaced, not overwritten in place
    }

    void syncFailureKeepsPreviousFile_data() {
        QTest::addColumn<int>("error");
        QTest::newRow("EIO") << EIO;
        QTest::newRow("ENOSPC") << ENOSPC;
    }
    // FailingSync makes the save's sync step fail with the given errno; the save must then throw,
    // name the path and the system's error text, and leave the old file and nothing else.
    void syncFailureKeepsPreviousFile() {
        QFETCH(int, error);
        const QString p = Path(QStringLiteral("a.dat"));
        WriteFile(p, kOld);
        try {
            SaveFileBytes(p, kNew, QStringLiteral("data file"), FailingSync(error));
            QFAIL("the save reported success");
        } catch (const FileError& e) {
            QVERIFY2(e.message().contains(p), qPrintable(e.message()));
            // strerror gives text in the locale's encoding, hence fromLocal8Bit before searching
            // the message.
            QVERIFY2(e.message().contains(QString::fromLocal8Bit(strerror(error))),
                     qPrintable(e.message()));
        }
        QCOMPARE(ReadFile(p), kOld);
        QCOMPARE(Entries(), QStringList{QStringLiteral("a.dat")});
    }
#endif

    void refusedTargets_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("folder");
        QTest::newRow("missing folder") << QStringLiteral("none/a.dat") << QString();
        QTest::newRow("file as folder") << QStringLiteral("plain/a.dat") << QString();
    }
    // The folder and the plain file are made anew in each row so the rows can aim at a folder, at
    // a name under a missing folder and at a name under a file.
    void refusedTargets() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Rows with an empty reason check only the path, since a QString contains an empty string.
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("folder")));
        WriteFile(Path(QStringLiteral("plain")), kOld);
        const QStringList before = Entries();
        try {
            SaveFileBytes(Path(name), kNew, QStringLiteral("data file"));
            QFAIL("the save reported success");
        } catch (const FileError& e) {
            QVERIFY2(e.message().contains(Path(name)) && e.message().contains(reason),
                     qPrintable(e.message()));
        }
        // A refused save adds nothing and removes nothing, and plain keeps its contents even where
        // the path used it as a folder.
        QCOMPARE(Entries(), before);
        QCOMPARE(ReadFile(Path(QStringLiteral("plain"))), kOld);
    }
};

KX5N_TEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
