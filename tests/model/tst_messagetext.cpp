// Message texts: placeholders filled in one pass whatever the arguments hold, and values from
// outside shown without a character that could act on a terminal.
#include "MessageText.h"
#include "TestMain.h"

#include <QTest>

using namespace kx5n;

// Data-driven tests of the message helpers: each slot ending in _data builds rows, and the slot of
// the same name without it fetches their columns by name and runs once per row.
class TestMessageText : public QObject {
    Q_OBJECT

private slots:
    void fillIn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // The first argument holds "%2%3%1" itself, yet the result keeps it as typed, so arguments
        // are placed in one pass and never scanned for placeholders again.
        QTest::newRow("file name with placeholders")
            << "Data file '%1' is truncated: %2 bytes, at least %3 needed"
            << QStringList{"%2%3%1.dat", "100", "2048"}
            << "Data file '%2%3%1.dat' is truncated: 100 bytes, at least 2048 needed";
        // Numbers pick arguments by position, not by where they stand in the text: %2 comes first
        // here and still takes the second argument.
        QTest::newRow("order of the template")
            << "Channels imported from %2: %1." << QStringList{"1-3", "a%1.csv"}
            << "Channels imported from a%1.csv: 1-3.";
        // A translation that leaves a number out must not shift the others onto it.
        QTest::newRow("number left out") << "from %2" << QStringList{"7", "b.csv"} << "from b.csv";
        // Every occurrence of a number takes the same argument.
        QTest::newRow("number twice") << "%1 and %1" << QStringList{"x"} << "x and x";
        // %3 has no argument and stays as written, and a lone % at the end is kept.
        QTest::newRow("no argument for it") << "%1 %3 %" << QStringList{"a"} << "a %3 %";
        // With a single argument "%10" reads as %1 followed by "0": %1 becomes "14", and the text
        // gives "140 MHz".
        QTest::newRow("digit after a placeholder") << "%10 MHz" << QStringList{"14"} << "140 MHz";
        // With ten arguments "%10" is read as two digits and takes the tenth, "j", while %1 still
        // takes "a".
        QTest::newRow("two digits")
            << "%10|%1" << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"} << "j|a";
        // A % not followed by a digit is kept, and "%%1" goes in unchanged because arguments are
        // not scanned.
        QTest::newRow("percent sign kept") << "100% of %1" << QStringList{"%%1"} << "100% of %%1";
    }
    void fillIn() {
        QFETCH(QString, text);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(FillIn(text, args), expected);
    }

    // Numbers of different integer types and a string mix in one call, and the string "%1" still
    // goes in as it is.
    void fillInNumbers() {
        QCOMPARE(FillIn(u"%1-%2 %3", 5, qsizetype(7), QStringLiteral("%1")),
                 QStringLiteral("5-7 %1"));
    }

    // The value column is expected from both Visible and EchoedValue; the message column, from
    // VisibleMessage.
    void visible_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "NAME 1\\a"
                               << "NAME 1\\a"
                               << "NAME 1\\a";
        // The length 3 is given so the NUL in the middle is part of the string.
        QTest::newRow("nul") << QString::fromUtf16(u"A\0B", 3) << "A\\x00B"
                             << "A\\x00B";
        // ESC is shown as \e and BEL as \x07, so no sequence can reach a terminal.
        QTest::newRow("escape sequence") << "\x1b[2J\x1b]0;x\x07"
                                         << "\\e[2J\\e]0;x\\x07"
                                         << "\\e[2J\\e]0;x\\x07";
        // A message keeps line feed and tab but still escapes the carriage return; a value escapes
        // all three.
        QTest::newRow("line breaks") << "a\nb\r\tc"
                                     << "a\\nb\\r\\tc"
                                     << "a\nb\\r\tc";
        // DEL and the C1 control U+009B become \x with two upper-case hex digits.
        QTest::newRow("delete and C1") << QString::fromUtf16(u"x\u007f\u009b") << "x\\x7F\\x9B"
                                       << "x\\x7F\\x9B";
        QTest::newRow("reordering mark")
            << QString::fromUtf16(u"a\u202Eb\u2028") << "a\\u202Eb\\u2028"
            << "a\\u202Eb\\u2028";
        // Letters beyond ASCII, a character outside the BMP included, pass through unchanged.
        QTest::newRow("letters kept") << QString::fromUtf16(u"\u4E2D\u00E9\U0001F600")
                                      << QString::fromUtf16(u"\u4E2D\u00E9\U0001F600")
                                      << QString::fromUtf16(u"\u4E2D\u00E9\U0001F600");
    }
    void visible() {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QCOMPARE(Visible(text), value);
        QCOMPARE(EchoedValue(text), value);
        QCOMPARE(VisibleMessage(text), message);
    }

    // Each NUL becomes the four characters "\x00". The cut drops whole escapes, so exactly 39 are
    // left, and U+2026 marks that text is missing.
    void echoedValueCut() {
        const QString nuls(100, QChar(0));
        const QString echoed = EchoedValue(nuls);
        QVERIFY(echoed.endsWith(QChar(u'\u2026')));
        QCOMPARE(echoed.count(QStringLiteral("\\x00")), 39);
        // A cut never leaves half of a surrogate pair.
        const QString faces =
            QString(38, QLatin1Char('a')) + QString::fromUtf16(u"\U0001F600\U0001F600");
        // Both emoji, each two UTF-16 units, are dropped rather than one of them split; 38 'a' and
        // the ellipsis remain.
        QCOMPARE(EchoedValue(faces), QString(38, QLatin1Char('a')) + QChar(u'\u2026'));
    }

    void joinSentences_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("joined");
        // A space goes after a Latin full stop.
        QTest::newRow("Latin full stop") << "Model Type Wrong."
                                         << "Do you wish to Force write data?"
                                         << "Model Type Wrong. Do you wish to Force write data?";
        // After a full-width full stop no space is added.
        QTest::newRow("full-width full stop")
            << QStringLiteral("机型错误。") << QStringLiteral("是否强制写入数据？")
            << QStringLiteral("机型错误。是否强制写入数据？");
        // A space that is already there is not doubled.
        QTest::newRow("space already there") << "Wrong. "
                                             << "Go?"
                                             << "Wrong. Go?";
        // An empty second sentence leaves the first as it is, with no trailing space.
        QTest::newRow("second empty") << "Wrong."
                                      << ""
                                      << "Wrong.";
    }
    void joinSentences() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, joined);
        QCOMPARE(JoinSentences(first, second), joined);
    }
};

KX5N_TEST_GUILESS_MAIN(TestMessageText)
#include "tst_messagetext.moc"
