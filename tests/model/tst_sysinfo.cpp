// SysInfo.Ini, the language lists and the message table, over files in the three encodings the
// program meets (UTF-8, UTF-8 with a byte-order mark, GBK).
#include "IniFile.h"
#include "MacType.h"
#include "ProgramStart.h"
#include "SysInfo.h"
#include "TALL.h"
#include "TestClock.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kx5n;
using kx5n::test::ReadFile;
using kx5n::test::WriteFile;

namespace {

// The UTF-8 byte-order mark. Rows put it in front of a file to check two things: reading skips it,
// and saving writes it back only where the file already began with it.
const QByteArray kBom("\xEF\xBB\xBF");
// "中文|英文" in GBK and in UTF-8.
const QByteArray kChineseGbk("\xD6\xD0\xCE\xC4|\xD3\xA2\xCE\xC4");
// The same two names take three bytes per character here and two in GBK, so "中文" is 6 bytes here
// against 4 bytes in kChineseGbk. saveKeepsEncoding relies on that difference to cut out one
// character in either encoding.
const QByteArray kChineseUtf8("\xE4\xB8\xAD\xE6\x96\x87|\xE8\x8B\xB1\xE6\x96\x87");
// The decoded names that both byte forms must produce. ReadLanguageNames is compared against this
// list whichever encoding the file was written in.
const QStringList kChineseNames{QStringLiteral("\u4E2D\u6587"), QStringLiteral("\u82F1\u6587")};

} // namespace

// Every slot runs against a fresh program folder and a fresh per-user config home, both set up in
// init(). Files written by one test or data row therefore never reach another.
class TestSysInfo : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Stands in for the user's configuration home. The per-user copy of SysInfo.Ini,
    // kx5n/SysInfo.Ini, is created beneath it rather than in the real home.
    std::unique_ptr<QTemporaryDir> configHome_;
    // Reset for every test. Only startUp fills it, through StartNewConfiguration.
    TALL config_;
    // The settings that LoadSysInfo and SaveSysInfo read and write. Their file location is derived
    // from ProgramDir.
    ProgramSettings settings_;
    // Filled by ReadMessages. Because it is reset for every test, no texts carry over from one
    // test to the next.
    TLanguage messages_;

    // The program-folder copy of the settings file. The tests expect SysInfoPath to return exactly
    // this path while the folder exists and is writable.
    QString SysInfoFile() const { return dir_->filePath(QStringLiteral("SysInfo.Ini")); }
    // Takes raw bytes, so a test can lay down any encoding, byte-order mark, NUL bytes or damaged
    // line exactly as it wants them.
    void WriteSysInfo(const QByteArray& bytes) { WriteFile(SysInfoFile(), bytes); }

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one. Every
    // row therefore starts with empty folders and default objects.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        configHome_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid() && configHome_->isValid());
        // Set before anything resolves a per-user path. The per-user tests expect the settings
        // copy to land under configHome_ rather than the real home.
        qputenv("XDG_CONFIG_HOME", configHome_->path().toLocal8Bit());
        config_ = TALL();
        // The trailing slash matters. LanguageFilePath is expected to be ProgramDir joined
        // directly to the name and ".Ini", so without it the folder and file name would run
        // together.
        settings_.ProgramDir = dir_->path() + QLatin1Char('/');
        messages_ = TLanguage();
    }

    // Each row gives the raw file and the values LoadSysInfo should leave behind. When a key is
    // absent or unusable, the defaults are Com1, index 0, English, picture 1 and help KX.
    void load_data() {
        QTest::addColumn<QByteArray>("file"); // empty: no SysInfo.Ini at all
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("help");
        QTest::addColumn<FileState>("state"); // what the user is told about the file

        // Without a Language list the windows' own language comes first, so that position 0
        // shows windows and messages alike in English.
        QTest::newRow("no file") << QByteArray() << "Com1" << 0 << "English" << 1 << "KX"
                                 << FileState::Missing;
        // The index selects from the Language list, so position 1 of English|Deutsch gives the
        // name Deutsch.
        QTest::newRow("second language")
            << QByteArray("[SysInfo]\nDefaultLanguage=1\nLanguage=English|Deutsch\n") << "Com1" << 1
            << "Deutsch" << 1 << "KX" << FileState::Usable;
        // The index is kept exactly as read (5), but LanguageName stays empty and the file is
        // reported as BadLanguage.
        QTest::newRow("index past the list")
            << QByteArray("[SysInfo]\nDefaultLanguage=5\nLanguage=English|Deutsch\n") << "Com1" << 5
            << "" << 1 << "KX" << FileState::BadLanguage;
        // INT_MAX is stored unchanged. There is no Language key, so the default two-entry list
        // applies and still has no such position.
        QTest::newRow("huge index")
            << QByteArray("[SysInfo]\nDefaultLanguage=2147483647\n") << "Com1" << 2147483647 << ""
            << 1 << "KX" << FileState::BadLanguage;
        // The empty piece after the final bar is not counted as a position. English|Deutsch|
        // therefore has two entries, and index 2 lies past its end.
        QTest::newRow("trailing bar, index past it")
            << QByteArray("[SysInfo]\nDefaultLanguage=2\nLanguage=English|Deutsch|\n") << "Com1"
            << 2 << "" << 1 << "KX" << FileState::BadLanguage;
        // A negative index is stored as read and reported the same way as one past the end.
        QTest::newRow("negative index") << QByteArray("[SysInfo]\nDefaultLanguage=-1\n") << "Com1"
                                        << -1 << "" << 1 << "KX" << FileState::BadLanguage;
        // An unreadable index falls back to 0 and English, yet it is still reported as
        // BadLanguage. A bad PicID, by contrast, is not reported at all.
        QTest::newRow("index not a number")
            << QByteArray("[SysInfo]\nDefaultLanguage=one\n") << "Com1" << 0 << "English" << 1
            << "KX" << FileState::BadLanguage;
        // A PicID that is not a number leaves the picture at its default of 1, and the file counts
        // as Usable.
        QTest::newRow("PicID not a number") << QByteArray("[SysInfo]\nPicID=abc\n") << "Com1" << 0
                                            << "English" << 1 << "KX" << FileState::Usable;
        // PictureId is PicID plus one: 3 gives 4 and 1 gives 2. A PicID of INT_MAX has no int
        // successor, so the picture falls back to 1 instead of overflowing.
        QTest::newRow("PicID without a successor")
            << QByteArray("[SysInfo]\nPicID=2147483647\n") << "Com1" << 0 << "English" << 1 << "KX"
            << FileState::Usable;
        // A comment before the section is skipped. PicID=3 becomes picture 4, and Help is taken
        // exactly as written.
        QTest::newRow("all keys")
            << QByteArray("; settings\n[SysInfo]\nCom=COM3\nDefaultLanguage=0\nHelp=AB\nPicID=3\n"
                          "Language=English|Chinese\n")
            << "COM3" << 0 << "English" << 4 << "AB" << FileState::Usable;
        // Both the section name and the key names are matched without regard to case.
        QTest::newRow("keys and section ignore case")
            << QByteArray("[sysinfo]\ncom=COM7\nDEFAULTLANGUAGE=1\nlanguage=English|Deutsch\n")
            << "COM7" << 1 << "Deutsch" << 1 << "KX" << FileState::Usable;
        // A byte-order mark before the header and CR LF line ends both parse normally; here
        // PicID=1 gives picture 2.
        QTest::newRow("byte-order mark before the section")
            << kBom + "[SysInfo]\r\nCom=COM2\r\nPicID=1\r\n"
            << "COM2" << 0 << "English" << 2 << "KX" << FileState::Usable;
        // Spaces around keys and values are trimmed. With no Language key, the default
        // English|Chinese list applies, so index 1 gives Chinese.
        QTest::newRow("spaces around values")
            << QByteArray("[SysInfo]\nCom = COM4 \nDefaultLanguage = 1 \n") << "COM4" << 1
            << "Chinese" << 1 << "KX" << FileState::Usable;
        QTest::newRow("damaged: zeros") << QByteArray(512, '\0') << "Com1" << 0 << "English" << 1
                                        << "KX" << FileState::NoSection;
        // With the header's closing bracket missing, Com=COM3 and DefaultLanguage=1 are not read
        // as part of SysInfo. The defaults stay in place.
        QTest::newRow("damaged: section name lost")
            << QByteArray("[SysInf\nCom=COM3\nDefaultLanguage=1\n") << "Com1" << 0 << "English" << 1
            << "KX" << FileState::NoSection;
    }
    // The "no file" row writes nothing, so that row really has no settings file in the folder.
    void load() {
        QFETCH(QByteArray, file);
        QFETCH(QString, port);
        QFETCH(int, index);
        QFETCH(QString, language);
        QFETCH(int, picture);
        QFETCH(QString, help);
        QFETCH(FileState, state);
        if (!file.isEmpty()) {
            WriteSysInfo(file);
        }
        // The returned problem describes the settings file. Its Settings flag separates it from
        // problems with language files, which the messages test expects to have the flag clear.
        const TFileProblem problem = LoadSysInfo(settings_);
        QCOMPARE(settings_.PortName, port);
        QCOMPARE(settings_.LanguageIndex, index);
        QCOMPARE(settings_.LanguageName, language);
        QCOMPARE(settings_.PictureId, picture);
        QCOMPARE(settings_.HelpName, help);
        QCOMPARE(SysInfoPath(settings_.ProgramDir), SysInfoFile());
        QCOMPARE(problem.State, state);
        QVERIFY(problem.Settings);
        // The path reported to the user uses the platform's native separators.
        QCOMPARE(problem.Path, QDir::toNativeSeparators(SysInfoFile()));
    }

    // Loading and then saving must change only the keys SaveSysInfo owns. Comments, other keys and
    // other sections must come back unchanged, and the file must reload with the new values.
    void saveKeepsOtherKeysAndComments() {
        WriteSysInfo("; written by the installer\n"
                     "[SysInfo]\n"
                     "; the port\n"
                     "Com=COM1\n"
                     "Help=AB\n"
                     "PicID=abc\n"
                     "Language=English|Deutsch\n"
                     "English=English|German\n"
                     "\n"
                     "[Other]\n"
                     "Key=Value\n");
        LoadSysInfo(settings_);
        // The PicID of "abc" loads as the default picture 1.
        QCOMPARE(settings_.PictureId, 1);
        // A port name that is not in COM form, to check that the port name is saved verbatim.
        settings_.PortName = QStringLiteral("/dev/ttyUSB0");
        settings_.LanguageIndex = 1;
        SaveSysInfo(settings_);

        const QByteArray saved = ReadFile(SysInfoFile());
        // Both the comment above the section and the comment inside it must survive the rewrite.
        QVERIFY2(saved.contains("; written by the installer"), saved.constData());
        QVERIFY2(saved.contains("; the port"), saved.constData());
        const TIniFile ini(SysInfoFile());
        const QString s = QStringLiteral("SysInfo");
        // PicID is saved as PictureId minus one, so picture 1 is written as "0" even though the
        // file held "abc".
        QCOMPARE(ini.ReadString(s, QStringLiteral("PicID"), {}), QStringLiteral("0"));
        QCOMPARE(ini.ReadString(s, QStringLiteral("Com"), {}), QStringLiteral("/dev/ttyUSB0"));
        // DefaultLanguage is written even though the original file had no such key.
        QCOMPARE(ini.ReadString(s, QStringLiteral("DefaultLanguage"), {}), QStringLiteral("1"));
        QCOMPARE(ini.ReadString(s, QStringLiteral("Help"), {}), QStringLiteral("AB"));
        // The English display list and the [Other] section are not written by SaveSysInfo, and
        // both must remain.
        QCOMPARE(ini.ReadString(s, QStringLiteral("English"), {}),
                 QStringLiteral("English|German"));
        QCOMPARE(ini.ReadString(QStringLiteral("Other"), QStringLiteral("Key"), {}),
                 QStringLiteral("Value"));

        config_ = TALL();
        settings_.ProgramDir = dir_->path() + QLatin1Char('/');
        // Reloading from disk proves the saved values persist. The index of 1 picks Deutsch from
        // the Language list that was kept, and PicID=0 comes back as picture 1.
        LoadSysInfo(settings_);
        QCOMPARE(settings_.PortName, QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(settings_.LanguageName, QStringLiteral("Deutsch"));
        QCOMPARE(settings_.PictureId, 1);
    }

    // Each row pairs an input file with fragments that must still appear after TIniFile sets one
    // key. Those fragments are comments, line ends, stray lines and other sections.
    void iniKeepsWhatItDoesNotWrite_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArrayList>("kept");
        // A comment that follows the last key of the section is kept.
        QTest::newRow("comment after the last key")
            << QByteArray("[SysInfo]\nCom=COM1\n; last words\n")
            << QByteArrayList{"; last words\n"};
        // The file's CR LF line ends are used for the new PicID line as well.
        QTest::newRow("line ends of the file")
            << QByteArray("; a\r\n[SysInfo]\r\nCom=COM1\r\nHelp=AB\r\n")
            << QByteArrayList{"; a\r\n", "Help=AB\r\n", "PicID=7\r\n"};
        // A file with no sections gets a [SysInfo] section added, and its comment stays.
        QTest::newRow("comments only")
            << QByteArray("; nothing yet\n") << QByteArrayList{"; nothing yet\n"};
        // The unclosed header is kept, but a ';' is put in front of it. Help=AB then falls under
        // SysInfo, which the read-back of Help confirms.
        QTest::newRow("unclosed section stays a comment")
            << QByteArray("[SysInfo]\n[broken\nHelp=AB\n")
            << QByteArrayList{";[broken\n", "Help=AB\n"};
        // A line without '=' is likewise kept behind a ';' and does not hide the key below it.
        QTest::newRow("line without '=' stays a comment")
            << QByteArray("[SysInfo]\nloose words\nHelp=AB\n")
            << QByteArrayList{";loose words\n", "Help=AB\n"};
        // A lone CR ends a line, and lines are written back ending in LF.
        QTest::newRow("lone carriage returns end lines")
            << QByteArray("[SysInfo]\rHelp=AB\r; last\r")
            << QByteArrayList{"Help=AB\n", "; last\n"};
        // With two marks at the start, the output still holds one mark directly before the section
        // header.
        QTest::newRow("second byte-order mark")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[SysInfo]\nHelp=AB\n")
            << QByteArrayList{"\xEF\xBB\xBF[SysInfo]\n", "Help=AB\n"};
        // A mark in the middle of the file, where two files were joined, does not stop the
        // following header from being recognised. The read-back of Help as AB shows that [SysInfo]
        // was found.
        QTest::newRow("files joined with a byte-order mark")
            << QByteArray("[A]\nx=1\n\xEF\xBB\xBF[SysInfo]\nHelp=AB\n")
            << QByteArrayList{"x=1\n", "[SysInfo]\n", "Help=AB\n"};
        // Comments starting with '#' are kept just like ';' comments, and so are the keys of
        // unrelated sections.
        QTest::newRow("hash comments and other sections")
            << QByteArray("# top\n\n[A]\nx=1\n# before B\n[B]\ny=2\n")
            << QByteArrayList{"# top\n", "# before B\n", "x=1\n", "y=2\n"};
    }
    void iniKeepsWhatItDoesNotWrite() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArrayList, kept);
        TIniFile ini(SysInfoFile(), file);
        ini.WriteString(QStringLiteral("SysInfo"), QStringLiteral("PicID"), QStringLiteral("7"));
        // Contents gives the bytes the file would be saved as.
        const QByteArray once = ini.Contents();
        for (const QByteArray& part : kept) {
            QVERIFY2(once.contains(part), once.constData());
        }
        QVERIFY(once.contains("PicID=7"));
        // Parsing the output again, Help must read AB exactly when the input had Help=AB, and the
        // default KX otherwise.
        QCOMPARE(TIniFile(SysInfoFile(), once)
                     .ReadString(QStringLiteral("SysInfo"), QStringLiteral("Help"),
                                 QStringLiteral("KX")),
                 file.contains("Help=AB") ? QStringLiteral("AB") : QStringLiteral("KX"));
        // Saving again changes nothing.
        TIniFile again(SysInfoFile(), once);
        // Writing the same value into the rewritten text must give identical bytes, so repeated
        // saves neither grow nor reorder the file.
        again.WriteString(QStringLiteral("SysInfo"), QStringLiteral("PicID"), QStringLiteral("7"));
        QCOMPARE(again.Contents(), once);
    }

    // Where a file cannot be read as it was meant: the first such line as an editor numbers it,
    // what is wrong there, and the encoding the file is read in, the one that reads more of its
    // lines (UTF-8 when it reads them all).
    void iniDamage_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("damage"); // "line: detail", "" for none
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("a"); // key A of section S as read
        // The same two names under key A, once in UTF-8 and once in GBK.
        const QByteArray utf8A = "[S]\nA=" + kChineseUtf8 + "\n";
        const QByteArray gbkA = "[S]\nA=" + kChineseGbk + "\n";
        const QString chinese = QStringLiteral("\u4E2D\u6587|\u82F1\u6587");
        // Clean UTF-8 is reported as UTF-8 with no damage.
        QTest::newRow("UTF-8") << utf8A << ""
                               << "UTF-8" << chinese;
        // Clean GBK is reported as GBK, and key A still decodes to the same names.
        QTest::newRow("GBK") << gbkA << ""
                             << "GBK" << chinese;
        QTest::newRow("UTF-8, a byte that is not UTF-8")
            << utf8A + "B=caf\xE9\nC=" + kChineseUtf8 + "\n"
            << "3: UTF-8"
            << "UTF-8" << chinese;
        QTest::newRow("UTF-8, a character cut short at the end")
            << utf8A + "C=" + kChineseUtf8 + "\nB=\xE4\xB8"
            << "4: UTF-8"
            << "UTF-8" << chinese;
        QTest::newRow("GBK, a pair that is not GBK") << gbkA + "B=\x81\x7F\n"
                                                     << "3: GBK"
                                                     << "GBK" << chinese;
        QTest::newRow("neither, ASCII otherwise: read as GBK")
            << QByteArray("[S]\nA=1\nB=\xFF\n") << "3: GBK"
            << "GBK"
            << "1";
        // For an unclosed header, the detail is the header text itself. The encoding choice is
        // unaffected.
        QTest::newRow("section not closed") << utf8A + "[TfMainFrm\nB=2\n"
                                            << "3: [TfMainFrm"
                                            << "UTF-8" << chinese;
        QTest::newRow("section not closed, lines ending in CR LF")
            << QByteArray("[S]\r\nA=1\r\n\r\n[T  \r\n") << "4: [T"
            << "UTF-8"
            << "1";
        // Lone CRs separate lines for counting, just as they do for parsing.
        QTest::newRow("section not closed, lines ending in CR")
            << QByteArray("[S]\rA=1\r[T\r") << "3: [T"
            << "UTF-8"
            << "1";
        // The second mark does not appear in the detail and does not shift the line count.
        QTest::newRow("section not closed after a byte-order mark")
            << kBom + "[S]\nA=1\n" + kBom + "[T\n"
            << "3: [T"
            << "UTF-8"
            << "1";
        QTest::newRow("the first of two damages") << QByteArray("[S]\nA=1\n[T\nB=\xFF\n") << "3: [T"
                                                  << "GBK"
                                                  << "1";
    }
    void iniDamage() {
        QFETCH(QByteArray, file);
        QFETCH(QString, damage);
        QFETCH(QString, encoding);
        QFETCH(QString, a);
        const TIniFile ini(SysInfoFile(), file);
        const std::optional<TIniDamage> found = ini.Damage();
        // Formats the damage as "line: detail", or an empty string when there is none, so it can
        // be compared with the row.
        QCOMPARE(found ? QStringLiteral("%1: %2").arg(found->Line).arg(found->Detail) : QString(),
                 damage);
        if (found) {
            // Rows whose detail contains '[' are unclosed sections. Every other damage is text
            // that does not decode.
            QCOMPARE(found->What, damage.contains(QLatin1Char('[')) ? TIniDamage::Kind::OpenSection
                                                                    : TIniDamage::Kind::NotText);
        }
        QCOMPARE(ini.EncodingName(), encoding);
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("A"), QString()), a);
    }

    // There is no file beforehand, so saving creates one. Picture 3 is stored as PicID=2.
    void saveCreatesMissingFile() {
        settings_.PortName = QStringLiteral("Com1");
        settings_.PictureId = 3;
        SaveSysInfo(settings_);
        const TIniFile ini(SysInfoFile());
        QCOMPARE(ini.ReadString(QStringLiteral("SysInfo"), QStringLiteral("PicID"), {}),
                 QStringLiteral("2"));
    }

    void saveKeepsEncoding_data() {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("names");
        QTest::newRow("GBK") << QByteArray() << kChineseGbk;
        QTest::newRow("UTF-8") << QByteArray() << kChineseUtf8;
        QTest::newRow("UTF-8 with byte-order mark") << kBom << kChineseUtf8;
    }
    void saveKeepsEncoding() {
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, names);
        const QByteArray comment = "; " + names + "\n";
        // The file opens with the prefix and a comment holding non-ASCII names. Checking the saved
        // file's opening bytes proves that neither the mark nor the comment was re-encoded.
        WriteSysInfo(prefix + comment + "[SysInfo]\nLanguage=Chinese|English\nChinese=" + names +
                     "\n");
        LoadSysInfo(settings_);
        QStringList display;
        QStringList languages;
        // Index 0 names Chinese as the current language. Display names come from the key of that
        // name, and the language list comes from Language.
        ReadLanguageNames(settings_, display, languages);
        QCOMPARE(display, kChineseNames);
        QCOMPARE(languages, (QStringList{QStringLiteral("Chinese"), QStringLiteral("English")}));

        settings_.PortName = QStringLiteral("\u4E2D"); // not ASCII: stored in the file's encoding
        SaveSysInfo(settings_);
        const QByteArray saved = ReadFile(SysInfoFile());
        QVERIFY(saved.startsWith(prefix + comment));
        QVERIFY(saved.contains("Chinese=" + names));
        // Takes the first character's bytes in the file's encoding. With the bar at byte 4 in GBK,
        // 4 / 2 gives 2 bytes; at byte 6 in UTF-8, 6 / 2 gives 3 bytes.
        QVERIFY(saved.contains("Com=" + names.left(names.indexOf('|') / 2)));
        // A file without a byte-order mark must not gain one when it is saved.
        if (prefix.isEmpty()) {
            QVERIFY(!saved.startsWith(kBom));
        }
        LoadSysInfo(settings_);
        QCOMPARE(settings_.PortName, QStringLiteral("\u4E2D"));
    }

    void languageNames_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("display");
        QTest::addColumn<QStringList>("languages");
        // Without a file, both lists are English and Chinese.
        QTest::newRow("defaults") << QByteArray()
                                  << QStringList{QStringLiteral("English"),
                                                 QStringLiteral("Chinese")}
                                  << QStringList{QStringLiteral("English"),
                                                 QStringLiteral("Chinese")};
        // Without display names the list names itself, in its own order and number.
        QTest::newRow("no display key")
            << QByteArray("[SysInfo]\nLanguage=Chinese|English|Deutsch\n")
            << QStringList{QStringLiteral("Chinese"), QStringLiteral("English"),
                           QStringLiteral("Deutsch")}
            << QStringList{QStringLiteral("Chinese"), QStringLiteral("English"),
                           QStringLiteral("Deutsch")};
        QTest::newRow("trailing bar adds nothing")
            << QByteArray("[SysInfo]\nLanguage=Chinese|English|\nChinese=A|B|\n")
            << QStringList{QStringLiteral("A"), QStringLiteral("B")}
            << QStringList{QStringLiteral("Chinese"), QStringLiteral("English")};
        // Unlike a trailing bar, a double bar keeps an empty entry as a real position.
        QTest::newRow("double bar gives an empty entry")
            << QByteArray("[SysInfo]\nLanguage=Chinese||English\nChinese=A||B\n")
            << QStringList{QStringLiteral("A"), QString(), QStringLiteral("B")}
            << QStringList{QStringLiteral("Chinese"), QString(), QStringLiteral("English")};
        // With Deutsch current, display names come from the Deutsch key, not from the English one.
        QTest::newRow("display key of the current language")
            << QByteArray("[SysInfo]\nDefaultLanguage=1\nLanguage=English|Deutsch\n"
                          "English=English|German\nDeutsch=Englisch|Deutsch\n")
            << QStringList{QStringLiteral("Englisch"), QStringLiteral("Deutsch")}
            << QStringList{QStringLiteral("English"), QStringLiteral("Deutsch")};
    }
    void languageNames() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, display);
        QFETCH(QStringList, languages);
        if (!file.isEmpty()) {
            WriteSysInfo(file);
        }
        LoadSysInfo(settings_);
        // The lists start out non-empty to show that ReadLanguageNames appends to them rather than
        // replacing them.
        QStringList d{QStringLiteral("kept")};
        QStringList l{QStringLiteral("kept")};
        ReadLanguageNames(settings_, d, l);
        QCOMPARE(d, QStringList{QStringLiteral("kept")} + display);
        QCOMPARE(l, QStringList{QStringLiteral("kept")} + languages);
    }

    void messages_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("modError");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<FileState>("state");
        // There is no Chinese.Ini in the folder, so the built-in English texts apply and the file
        // is reported as Missing.
        QTest::newRow("no file") << "Chinese"
                                 << "Model Type Wrong."
                                 << "Confirmation" << FileState::Missing;
        // The ModError under [fOptFun] is ignored. Confirmation is absent from the file, so it
        // keeps its English default.
        QTest::newRow("override one key") << "Deutsch"
                                          << "Falsches Modell."
                                          << "Confirmation" << FileState::Usable;
        QTest::newRow("keys ignore case") << "Lower"
                                          << "lower"
                                          << "Bitte" << FileState::Usable;
        // The file holds the first name in GBK bytes (kChineseGbk.left(4)), and it is decoded as
        // GBK.
        QTest::newRow("GBK file") << "Gbk"
                                  << "\u4E2D\u6587"
                                  << "Confirmation" << FileState::Usable;
        // An empty name gives the path ".Ini", which does not exist.
        QTest::newRow("empty name reads .Ini") << ""
                                               << "Model Type Wrong."
                                               << "Confirmation" << FileState::Missing;
        // Surrounding double quotes are removed and the spaces inside them kept. A lone opening
        // quote is left in the text.
        QTest::newRow("quotes keep outer spaces") << "Quoted"
                                                  << " Wrong: "
                                                  << "\"half" << FileState::Usable;
        // The NUL bytes break the section name, so ModError=cut is never used.
        QTest::newRow("damaged: no message section") << "Damaged"
                                                     << "Model Type Wrong."
                                                     << "Confirmation" << FileState::NoSection;
        // A folder carrying the file's name is reported as Unreadable rather than Missing.
        QTest::newRow("a folder of that name") << "Folder"
                                               << "Model Type Wrong."
                                               << "Confirmation" << FileState::Unreadable;
    }
    void messages() {
        QFETCH(QString, language);
        QFETCH(QString, modError);
        QFETCH(QString, confirmation);
        QFETCH(FileState, state);
        // The explicit length of 27 keeps the embedded NUL bytes. Without it, construction from a
        // C string would stop at the first NUL.
        WriteFile(dir_->filePath(QStringLiteral("Damaged.Ini")),
                  QByteArray("\0\0[Languag\0e]\nModError=cut\n", 27));
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("Folder.Ini")));
        WriteFile(dir_->filePath(QStringLiteral("Deutsch.Ini")),
                  "[fOptFun]\nModError=not this section\n[Language]\nModError=Falsches Modell.\n");
        WriteFile(dir_->filePath(QStringLiteral("Lower.Ini")),
                  "[language]\nmoderror=lower\nCONFIRMATION=Bitte\n");
        WriteFile(dir_->filePath(QStringLiteral("Gbk.Ini")),
                  "[Language]\nModError=" + kChineseGbk.left(4) + "\n");
        WriteFile(dir_->filePath(QStringLiteral("Quoted.Ini")),
                  "[Language]\nModError=\" Wrong: \"\nConfirmation=\"half\n");

        // A language loaded before must not leave its texts behind.
        ReadMessages(settings_, QStringLiteral("Lower"), messages_);
        const TFileProblem problem = ReadMessages(settings_, language, messages_);
        QCOMPARE(problem.State, state);
        // Problems with language files have the Settings flag clear.
        QVERIFY(!problem.Settings);
        QCOMPARE(messages_.ModError, modError);
        QCOMPARE(messages_.Confirmation, confirmation);
        // No file sets ErrRange or Info, so both keep their defaults; note the leading space in
        // Info.
        QCOMPARE(messages_.ErrRange, QStringLiteral("The frequency number is amiss!"));
        QCOMPARE(messages_.Info, QStringLiteral(" Information"));
        QCOMPARE(LanguageFilePath(settings_, language),
                 settings_.ProgramDir + language + QStringLiteral(".Ini"));
    }

    void startUp() {
        // No SysInfo.Ini: English, the windows' own language, is first, so the messages are
        // English too, whatever Chinese.Ini holds.
        WriteFile(dir_->filePath(QStringLiteral("Chinese.Ini")),
                  "[Language]\nModError=" + kChineseGbk.left(4) + "\n");
        // The folder is given without a trailing slash, and the settings come back with one added.
        const ProgramStart start = ReadProgramStart(dir_->path());
        const QList<TFileProblem>& problems = start.Problems;
        QCOMPARE(start.Settings.ProgramDir, dir_->path() + QLatin1Char('/'));
        QCOMPARE(start.Settings.LanguageIndex, 0);
        QCOMPARE(start.Settings.LanguageName, QStringLiteral("English"));
        QCOMPARE(start.Language.Messages().ModError, QStringLiteral("Model Type Wrong."));
        // The settings file's problem comes first and the language file's second.
        QCOMPARE(problems.size(), 2); // SysInfo.Ini and English.Ini are missing
        QVERIFY(problems[0].Settings && problems[0].State == FileState::Missing);
        QVERIFY(!problems[1].Settings && problems[1].State == FileState::Missing);
        QCOMPARE(start.Language.Messages().ReadOk, QStringLiteral("Reading Completed."));
        QCOMPARE(KnownModels().Count(), 3);

        // Starting from a fixed test time, a new configuration has model 5N56, band 0xF2, limits
        // of 134 to 174, and is not marked as modified.
        StartNewConfiguration(config_, test::kTestTime);
        QCOMPARE(config_.ModelCode, QStringLiteral("5N56"));
        QCOMPARE(int(config_.BandCode), 0xF2);
        QCOMPARE(config_.LowerLimit, 134.0);
        QCOMPARE(config_.UpperLimit, 174.0);
        QVERIFY(!config_.Modified);
        // Image bytes from 2032 up to kImageSize must all be zero.
        for (int i = 2032; i < kImageSize; ++i) {
            QCOMPARE(config_.Image[std::size_t(i)], quint8(0));
        }
    }

    // The start-up notice names each file that could not be used and why. Whoever could not
    // have their settings read may read any of the languages, so that part comes in all of them.
    void startUpNotice_data() {
        QTest::addColumn<QByteArray>("sysInfo"); // empty: none
        QTest::addColumn<QByteArray>("chinese"); // Chinese.Ini
        QTest::addColumn<QString>("notice");     // <dir> stands for the program's folder
        // Chinese.Ini's wording for unusable settings, with %1 as the path and %2 as the reason,
        // and for a missing file.
        const QByteArray chinese =
            "[Language]\nSettingsUnusable=\xE8\xAE\xBE\xE7\xBD\xAE %1\xEF\xBC\x9A%2\n"
            "FileMissing=\xE4\xB8\x8D\xE5\xAD\x98\xE5\x9C\xA8\n";
        const QString settings = QStringLiteral(
            "The settings file <dir>/SysInfo.Ini could not be used: %1. The program uses its "
            "defaults for what the file would give: the port, the language, the picture.");
        // The settings could not be read, so the user's language is unknown. The English paragraph
        // is followed by the Chinese one, in which FileMissing supplies the reason.
        QTest::newRow("settings missing")
            << QByteArray() << chinese
            << settings.arg(QStringLiteral("it does not exist")) +
                   QStringLiteral("\n\n\u8BBE\u7F6E <dir>/SysInfo.Ini\uFF1A\u4E0D\u5B58\u5728");
        // Chinese.Ini has no wording for a missing section, so the Chinese paragraph keeps the
        // English reason.
        QTest::newRow("settings damaged")
            << QByteArray(300, '\xFF') << chinese
            << settings.arg(QStringLiteral("it has no [SysInfo] section")) +
                   QStringLiteral("\n\n\u8BBE\u7F6E <dir>/SysInfo.Ini\uFF1Ait has no [SysInfo] "
                                  "section");
        // The reason quotes the index and the list it misses.
        QTest::newRow("language position lost")
            << QByteArray("[SysInfo]\nCom=COM3\nDefaultLanguage=7\nLanguage=English|Chinese\n")
            << chinese
            << settings.arg(QStringLiteral(
                   "DefaultLanguage=7 is not a position in the language list English|Chinese")) +
                   QStringLiteral("\n\n\u8BBE\u7F6E <dir>/SysInfo.Ini\uFF1ADefaultLanguage=7 is "
                                  "not a position in the language list English|Chinese");
        // The chosen language's file is broken: its messages are the English defaults.
        QTest::newRow("language file damaged")
            << QByteArray("[SysInfo]\nDefaultLanguage=1\nLanguage=English|Chinese\n")
            << QByteArray("\0\0\0\0", 4)
            << QStringLiteral("The language file <dir>/Chinese.Ini could not be used: it has no "
                              "[Language] section. The texts it would give keep their English "
                              "wording.");
        // A damaged line does not keep the rest of the file from being used: its messages word
        // the notice, read in the encoding that reads them.
        const QByteArray chineseSysInfo("[SysInfo]\nDefaultLanguage=1\nLanguage=English|Chinese\n");
        // Chinese wording for undecodable text, with %1 as the line and %2 as the encoding, and
        // for a damaged language file.
        const QByteArray damagedWording =
            "FileBadText=\xE7\xAC\xAC %1 \xE8\xA1\x8C\xEF\xBC\x9A%2\n"
            "LanguageDamaged=\xE6\x8D\x9F\xE5\x9D\x8F %1\xEF\xBC\x9A%2\n";
        QTest::newRow("language file, a byte that is not UTF-8")
            << chineseSysInfo << chinese + damagedWording + "ModError=caf\xE9\n"
            << QStringLiteral("\u635F\u574F <dir>/Chinese.Ini\uFF1A\u7B2C 6 \u884C\uFF1AUTF-8");
        // The file is read as GBK but has no damage wording of its own, so the notice is in
        // English.
        QTest::newRow("language file, a pair that is not GBK")
            << chineseSysInfo << "[Language]\nModError=" + kChineseGbk.left(4) + "\nInfo=\x81\x7F\n"
            << QStringLiteral("The language file <dir>/Chinese.Ini is damaged: line 3 holds bytes "
                              "that are not GBK text. The program uses the rest of it as it "
                              "stands.");
        QTest::newRow("language file, a section not closed")
            << chineseSysInfo << chinese + "[TfMainFrm\nnFile.Caption=F\n"
            << QStringLiteral("The language file <dir>/Chinese.Ini is damaged: line 4 opens the "
                              "section [TfMainFrm without its closing \"]\", so the lines under "
                              "it are not read as part of it. The program uses the rest of it as "
                              "it stands.");
        // Which language the user reads is known, but the line lost may have said otherwise.
        QTest::newRow("settings file, a section not closed")
            << chineseSysInfo + "[Extra\n"
            << chinese
            << QStringLiteral("The settings file <dir>/SysInfo.Ini is damaged: line 4 opens the "
                              "section [Extra without its closing \"]\", so the lines under it "
                              "are not read as part of it. The program uses the rest of it as it "
                              "stands.");
        // With every file usable, the notice is empty.
        QTest::newRow("all usable")
            << QByteArray("[SysInfo]\nDefaultLanguage=1\nLanguage=English|Chinese\n") << chinese
            << QString();
    }
    void startUpNotice() {
        QFETCH(QByteArray, sysInfo);
        QFETCH(QByteArray, chinese);
        QFETCH(QString, notice);
        if (!sysInfo.isEmpty())
            WriteSysInfo(sysInfo);
        // English.Ini exists with an empty [Language] section, so only the files under test can be
        // reported as problems.
        WriteFile(dir_->filePath(QStringLiteral("English.Ini")), "[Language]\n");
        WriteFile(dir_->filePath(QStringLiteral("Chinese.Ini")), chinese);
        const ProgramStart start = ReadProgramStart(dir_->path());
        // <dir> becomes the folder in native separators, matching the paths given in notices.
        QCOMPARE(StartupNotice(start.Settings, start.Problems, start.Language.Messages()),
                 QString(notice).replace(QStringLiteral("<dir>"),
                                         QDir::toNativeSeparators(dir_->path())));
    }

    // The port's DTR and RTS: a file without the keys (every file before they existed) gives
    // both high, as the port opens; a file keeps the keys out until a line is low.
    void portLinesKeptBesideThePort_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("dtr");
        QTest::addColumn<bool>("rts");
        QTest::addColumn<QByteArray>("savedLines"); // the keys after a save, in file order
        // With neither key present, both lines are high and a save writes neither key.
        QTest::newRow("no keys") << QByteArray("[SysInfo]\nCom=COM3\n") << true << true
                                 << QByteArray();
        // Only the low line's key is written; RTS stays high without a key.
        QTest::newRow("DTR low") << QByteArray("[SysInfo]\nCom=COM3\nComDtr=0\n") << false << true
                                 << QByteArray("ComDtr=0\n");
        // Once both keys are present, both are kept, even the one that is high.
        QTest::newRow("both kept, RTS low")
            << QByteArray("[SysInfo]\nCom=COM3\nComDtr=1\nComRts=0\n") << true << false
            << QByteArray("ComDtr=1\nComRts=0\n");
        // A value that cannot be read counts as high and is rewritten as 1.
        QTest::newRow("a damaged value is high") << QByteArray("[SysInfo]\nCom=COM3\nComRts=x\n")
                                                 << true << true << QByteArray("ComRts=1\n");
    }
    void portLinesKeptBesideThePort() {
        QFETCH(QByteArray, file);
        QFETCH(bool, dtr);
        QFETCH(bool, rts);
        QFETCH(QByteArray, savedLines);
        WriteSysInfo(file);
        LoadSysInfo(settings_);
        QCOMPARE(settings_.PortLines, (LineSetting{dtr, rts}));
        SaveSysInfo(settings_);
        QByteArray lines;
        for (const QByteArray& line : ReadFile(SysInfoFile()).split('\n')) {
            if (line.startsWith("ComDtr=") || line.startsWith("ComRts="))
                lines += line + '\n';
        }
        QCOMPARE(lines, savedLines);
        // What is saved reads back as it was.
        settings_.PortLines = LineSetting{!dtr, !rts};
        LoadSysInfo(settings_);
        QCOMPARE(settings_.PortLines, (LineSetting{dtr, rts}));
    }

    // The program folder does not exist, so SysInfoPath falls back to the per-user copy. The save
    // creates that copy, and the next load reads it back.
    void perUserCopyWhenProgramFolderMissing() {
        settings_.ProgramDir = dir_->filePath(QStringLiteral("not-there/"));
        const QString expected = configHome_->filePath(QStringLiteral("kx5n/SysInfo.Ini"));
        QCOMPARE(SysInfoPath(settings_.ProgramDir), expected);
        settings_.PortName = QStringLiteral("COM9");
        settings_.PictureId = 1;
        SaveSysInfo(settings_);
        QVERIFY(QFileInfo::exists(expected));
        settings_.PortName.clear();
        LoadSysInfo(settings_);
        QCOMPARE(settings_.PortName, QStringLiteral("COM9"));
    }

    void perUserCopySeededFromProgramFolder() {
        WriteSysInfo("[SysInfo]\nCom=COM5\nLanguage=English|Deutsch\nHelp=AB\n");
        // Makes the program folder read-only. The scope guard restores write permission so the
        // temporary folder can still be removed.
        QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner);
        const auto restore = qScopeGuard([this] {
            QFile::setPermissions(dir_->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        // A user who can write to a read-only folder anyway cannot exercise the read-only case.
        if (QFileInfo(dir_->path()).isWritable()) {
            QSKIP("a read-only folder is still writable for this user (root)");
        }
        const QString perUser = configHome_->filePath(QStringLiteral("kx5n/SysInfo.Ini"));
        // While no per-user copy exists, the load still finds the program copy: COM5 is read
        // below.
        QCOMPARE(SysInfoPath(settings_.ProgramDir), perUser);
        LoadSysInfo(settings_);
        QCOMPARE(settings_.PortName, QStringLiteral("COM5"));
        settings_.PortName = QStringLiteral("COM6");
        SaveSysInfo(settings_);
        // The program copy stays byte for byte as written; the save went to the per-user copy.
        QCOMPARE(ReadFile(SysInfoFile()),
                 QByteArray("[SysInfo]\nCom=COM5\nLanguage=English|Deutsch\nHelp=AB\n"));
        const TIniFile ini(perUser);
        QCOMPARE(ini.ReadString(QStringLiteral("SysInfo"), QStringLiteral("Com"), {}),
                 QStringLiteral("COM6"));
        // Help, which the seed file held and SaveSysInfo does not change, is carried into the
        // per-user copy.
        QCOMPARE(ini.ReadString(QStringLiteral("SysInfo"), QStringLiteral("Help"), {}),
                 QStringLiteral("AB"));
    }
};

KX5N_TEST_GUILESS_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
