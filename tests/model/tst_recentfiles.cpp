// The recent files list and the user's settings it is kept in: order, the limit, one entry per
// file however it is named, the menu's labels, and what the settings file holds.
#include "RecentFiles.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "UserSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kx5n;
using kx5n::test::ReadFile;
using kx5n::test::WriteFile;

class TestRecentFiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // A file of the temporary folder, made empty when it does not exist yet.
    QString Made(const QString& name) {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        if (!QFileInfo::exists(path))
            WriteFile(path, "");
        return path;
    }
    // The list's paths relative to the temporary folder, to compare with literals.
    QStringList Relative(const QStringList& paths) {
        QStringList names;
        const QDir base(QFileInfo(dir_.path()).canonicalFilePath());
        for (const QString& path : paths)
            names << base.relativeFilePath(path);
        return names;
    }

private slots:
    // Each name is opened in turn (made first); the list then holds expected, newest first.
    void order_data() {
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("newest first")
            << QStringList{"a.dat", "b.dat", "c.dat"} << QStringList{"c.dat", "b.dat", "a.dat"};
        QTest::newRow("reopened moves to the top")
            << QStringList{"a.dat", "b.dat", "c.dat", "a.dat"}
            << QStringList{"a.dat", "c.dat", "b.dat"};
        QTest::newRow("the ninth pushes the oldest out")
            << QStringList{"1.dat", "2.dat", "3.dat", "4.dat", "5.dat",
                           "6.dat", "7.dat", "8.dat", "9.dat"}
            << QStringList{"9.dat", "8.dat", "7.dat", "6.dat", "5.dat", "4.dat", "3.dat", "2.dat"};
        QTest::newRow("reopening the oldest of eight keeps all")
            << QStringList{"1.dat", "2.dat", "3.dat", "4.dat", "5.dat",
                           "6.dat", "7.dat", "8.dat", "1.dat"}
            << QStringList{"1.dat", "8.dat", "7.dat", "6.dat", "5.dat", "4.dat", "3.dat", "2.dat"};
        QTest::newRow("one file through a detour")
            << QStringList{"a.dat", "sub/../a.dat"} << QStringList{"a.dat"};
        QTest::newRow("same name in two folders are two files")
            << QStringList{"x/radio.dat", "y/radio.dat"}
            << QStringList{"y/radio.dat", "x/radio.dat"};
        QTest::newRow("case tells files apart")
            << QStringList{"Radio.dat", "radio.dat"} << QStringList{"radio.dat", "Radio.dat"};
    }
    void order() {
        QFETCH(QStringList, opened);
        QFETCH(QStringList, expected);
        QDir().mkpath(dir_.filePath(QStringLiteral("sub")));
        RecentFiles recent;
        for (const QString& name : opened) {
            Made(QDir::cleanPath(name));
            recent.Add(dir_.filePath(name));
        }
        QCOMPARE(Relative(recent.Paths()), expected);
    }

    void aLinkIsTheFileItNames() {
        const QString file = Made(QStringLiteral("target.dat"));
        const QString link = dir_.filePath(QStringLiteral("link.dat"));
        QVERIFY(QFile::link(file, link));
        RecentFiles recent;
        recent.Add(file);
        recent.Add(link);
        QCOMPARE(Relative(recent.Paths()), QStringList{"target.dat"});
    }

    // A file that is gone has no canonical name any more: it is removed by the name stored.
    void removeAFileThatIsGone() {
        const QString gone = Made(QStringLiteral("gone.dat"));
        const QString kept = Made(QStringLiteral("kept.dat"));
        RecentFiles recent;
        recent.Add(gone);
        recent.Add(kept);
        const QString stored = recent.Paths().last();
        QVERIFY(QFile::remove(gone));
        recent.Remove(stored);
        QCOMPARE(Relative(recent.Paths()), QStringList{"kept.dat"});
        recent.Clear();
        QVERIFY(recent.IsEmpty());
    }

    // A list read back from the settings is taken as it was stored, but a file edited by hand
    // cannot make it longer or repeat a file.
    void storedListIsCheckedOnLoad() {
        QStringList stored;
        for (int i = 1; i <= 10; ++i)
            stored << QStringLiteral("/data/%1.dat").arg(i);
        stored.insert(1, QStringLiteral("/data/1.dat"));
        stored.insert(2, QString());
        const RecentFiles recent(stored);
        QCOMPARE(recent.Paths(),
                 (QStringList{"/data/1.dat", "/data/2.dat", "/data/3.dat", "/data/4.dat",
                              "/data/5.dat", "/data/6.dat", "/data/7.dat", "/data/8.dat"}));
    }

    void labels_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("unique names")
            << QStringList{"/home/u/a.dat", "/home/u/b.dat"} << QStringList{"a.dat", "b.dat"};
        QTest::newRow("one folder tells them apart")
            << QStringList{"/home/u/north/radio.dat", "/home/u/south/radio.dat", "/home/u/x.dat"}
            << QStringList{"north/radio.dat", "south/radio.dat", "x.dat"};
        QTest::newRow("folders alike up to the third")
            << QStringList{"/fleet/a/radios/radio.dat", "/fleet/b/radios/radio.dat"}
            << QStringList{"a/radios/radio.dat", "b/radios/radio.dat"};
        QTest::newRow("each as long as its nearest twin needs")
            << QStringList{"/a/x/radio.dat", "/b/x/radio.dat", "/c/y/radio.dat"}
            << QStringList{"a/x/radio.dat", "b/x/radio.dat", "y/radio.dat"};
        QTest::newRow("a path that is the end of another is shown whole")
            << QStringList{"/x/radio.dat", "/y/x/radio.dat"}
            << QStringList{"/x/radio.dat", "y/x/radio.dat"};
        QTest::newRow("non-Latin folder names")
            << QStringList{"/home/u/北京/radio.dat", "/home/u/上海/radio.dat"}
            << QStringList{"北京/radio.dat", "上海/radio.dat"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void labels() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, labels);
        QCOMPARE(RecentFileLabels(paths), labels);
    }

    void defaultFileFollowsTheConfigFolder_data() {
        QTest::addColumn<QByteArray>("configHome"); // "-": unset
        QTest::addColumn<QString>("expected");      // "~" is the home folder
        QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/srv/conf") << "/srv/conf/kx5n/kx5n.ini";
        QTest::newRow("unset") << QByteArray("-") << "~/.config/kx5n/kx5n.ini";
        QTest::newRow("relative is ignored") << QByteArray("conf") << "~/.config/kx5n/kx5n.ini";
    }
    void defaultFileFollowsTheConfigFolder() {
        QFETCH(QByteArray, configHome);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        if (configHome == "-")
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
        const QString file = DefaultUserSettingsFile();
        qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(file, expected.replace(QLatin1Char('~'), QDir::homePath()));
    }

    // The list and the layout come back as stored, in a folder the first store makes, and a
    // file name that is not plain ASCII or holds a comma keeps every character.
    void settingsRoundTrip() {
        const QString file = dir_.filePath(QStringLiteral("new/folder/kx5n.ini"));
        const QStringList paths{QStringLiteral("/data/电台 1.dat"), QStringLiteral("/data/a,b.dat"),
                                QStringLiteral("/data/[x]=y.dat")};
        TWindowLayout layout;
        layout.Geometry = QByteArray("\x01\xd9\xd0\xcb\x00\x03", 6);
        layout.TreeVisible = false;
        layout.Children = {{QStringLiteral("nChInfo"), QRect(10, 20, 300, 200), false},
                           {QStringLiteral("nFm"), QRect(), true}};
        {
            UserSettings user(file);
            QVERIFY(!user.WindowLayout());
            QVERIFY(user.RecentFiles().isEmpty());
            user.StoreRecentFiles(paths);
            user.StoreWindowLayout(layout);
        }
        QVERIFY(QFileInfo::exists(file));
        UserSettings user(file);
        QCOMPARE(user.RecentFiles(), paths);
        const std::optional<TWindowLayout> read = user.WindowLayout();
        QVERIFY(read);
        QCOMPARE(read->Geometry, layout.Geometry);
        QCOMPARE(read->TreeVisible, false);
        QCOMPARE(read->Children.size(), 2);
        QCOMPARE(read->Children.at(0).Kind, QStringLiteral("nChInfo"));
        QCOMPARE(read->Children.at(0).Geometry, QRect(10, 20, 300, 200));
        QCOMPARE(read->Children.at(0).Maximized, false);
        QCOMPARE(read->Children.at(1).Kind, QStringLiteral("nFm"));
        QVERIFY(read->Children.at(1).Geometry.isEmpty());
        QCOMPARE(read->Children.at(1).Maximized, true);

        // A shorter list leaves nothing of the longer one behind.
        user.StoreRecentFiles({paths.at(1)});
        QCOMPARE(UserSettings(file).RecentFiles(), QStringList{paths.at(1)});
    }
};

KX5N_TEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
