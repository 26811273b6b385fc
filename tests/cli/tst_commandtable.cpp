// The table of kx5n-cli's commands against the texts made from it or kept beside it: the usage
// text, the bash completion and the manual page name every command and every option of the
// table, and the completion offers nothing the tool lacks.

#include "CliCommands.h"
#include "CliRunner.h"
#include "TestMain.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

using namespace kx5n::cli;

namespace {

const QString kCompletion =
    QStringLiteral(KX5N_TEST_DATA "/../../packaging/kx5n-cli.bash-completion");
const QString kManPage = QStringLiteral(KX5N_TEST_DATA "/../../docs/man/kx5n-cli.1");

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// An option as it is typed: "-o" and "--output".
QStringList Spellings(const QCommandLineOption& option) {
    QStringList words;
    for (const QString& name : option.names())
        words << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    return words;
}

QStringList Names() {
    QStringList names;
    for (const TCliCommand& command : CliCommands())
        names << QLatin1String(command.Name);
    return names;
}

QStringList Words(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Whether word stands in text as a whole word: "--to" is not found in "--tone".
bool HasWord(const QString& text, const QString& word) {
    const QRegularExpression whole(QStringLiteral("(?<![\\w-])") +
                                   QRegularExpression::escape(word) + QStringLiteral("(?![\\w-])"));
    return whole.match(text).hasMatch();
}

// The completion's word lists: the commands after the tool's name, and each command's options
// (its case label may name several commands, "info | dump | diff").
struct Completion {
    QStringList Commands;
    QMap<QString, QStringList> Options;
};
Completion ReadCompletion(const QString& text) {
    Completion completion;
    static const QRegularExpression commands(QStringLiteral("local commands=\"([^\"]*)\""));
    completion.Commands = Words(commands.match(text).captured(1));
    static const QRegularExpression options(
        QStringLiteral("\\n\\s*([a-z|\\s-]+)\\)\\s*options=\"([^\"]*)\""));
    for (auto it = options.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (const QString& name : m.captured(1).split(QLatin1Char('|')))
            completion.Options[name.trimmed()] = Words(m.captured(2));
    }
    return completion;
}

// The manual page's COMMANDS section cut into one plain text per command: from the heading
// ".B name ..." to the next command's heading.
QMap<QString, QString> ManSections(QString roff) {
    roff.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    roff.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    const qsizetype start = roff.indexOf(QStringLiteral("\n.SH COMMANDS"));
    const qsizetype end = roff.indexOf(QStringLiteral("\n.SH "), start + 1);
    if (start < 0)
        return {};
    const QStringList lines = roff.mid(start, end - start).split(QLatin1Char('\n'));
    const QStringList names = Names();
    QMap<QString, QString> sections;
    QString current;
    for (const QString& line : lines) {
        const QStringList words = Words(line);
        if (words.size() >= 2 && words[0] == QLatin1String(".B") && names.contains(words[1]))
            current = words[1];
        if (!current.isEmpty())
            sections[current] += line + QLatin1Char('\n');
    }
    return sections;
}

} // namespace

class TestCommandTable : public QObject {
    Q_OBJECT

private slots:
    // The whole usage text as scripts and people have read it; each command's line is made from
    // its row, the summary in one column.
    void usageText() {
        const CliResult result = RunCli({"--help"});
        QCOMPARE(result.ExitCode, 0);
        QCOMPARE(result.Out, CliUsage() + QLatin1Char('\n'));
        const QStringList expected{
            "Usage: kx5n-cli <command> [options]",
            "",
            "Commands:",
            "  new   [--model CODE] [--band TEXT] [--limits LO-HI] -o FILE   a new configuration",
            "  info  FILE [--json]                                           model, band, serial, "
            "times",
            "  dump  FILE [--json]                                           channels, FM and "
            "settings",
            "  set   FILE [-o OUT] OPERATION...                              change values in a "
            "file",
            "  batch FILE [-o OUT] [--from N --to M] [--clear] [FILL...]     fill or clear "
            "channels",
            "  channels FILE [-o OUT] OP                                     insert, delete, "
            "move, sort",
            "  diff  A B [--json]                                            what differs between "
            "two files",
            "  export-csv FILE [-o OUT.csv]                                  channels as channel "
            "CSV",
            "  import-csv FILE CSV [-o OUT] [--renumber FIRST] [--clear-others] [--strict]",
            "                                                                channel CSV into "
            "channels",
            "  ports [--details | --probe [--port DEV]...]                   serial ports; which "
            "has a radio",
            "  read  --port PORT -o FILE [--verify] [--no-backup] [--quiet] [--log LOG]",
            "                                                                radio into a data "
            "file",
            "  write --port PORT... FILE [--force] [--verify] [--quiet] [--log LOG]",
            "        [--keep-serial | --same-serial | --serial-from TEXT]    data file into "
            "radios",
            "  doctor [--port DEV]...                                        why no radio "
            "answers, and the cure",
            "",
            "Run \"kx5n-cli <command> --help\" for the options of a command, \"kx5n-cli "
            "--version\" for the",
            "tool's version.",
            "Exit codes: 0 success, 1 bad arguments or values, 2 file errors or unknown model,",
            "3 link failures, 4 verify mismatch; diff: 0 equal, 1 different, 2 trouble."};
        QCOMPARE(CliUsage().split(QLatin1Char('\n')), expected);
    }

    // A usage line names only options its command takes, and each command's own help lists
    // every option of its row.
    void usageAndHelpAgreeWithTheOptions() {
        static const QRegularExpression optionWord(QStringLiteral("(?<![\\w-])--?[a-z][\\w-]*"));
        for (const TCliCommand& command : CliCommands()) {
            QStringList spelled;
            for (const QCommandLineOption& option : command.Options())
                spelled << Spellings(option);
            for (auto it = optionWord.globalMatch(QLatin1String(command.Synopsis)); it.hasNext();) {
                const QString word = it.next().captured();
                QVERIFY2(spelled.contains(word), qPrintable(command.Name + (" " + word)));
            }
            const CliResult help = RunCli({QLatin1String(command.Name), "--help"});
            QCOMPARE(help.ExitCode, 0);
            for (const QString& word : spelled)
                QVERIFY2(HasWord(help.Out, word), qPrintable(command.Name + (" " + word)));
        }
    }

    void bashCompletionNamesEveryCommandAndOption() {
        const Completion completion = ReadCompletion(ReadText(kCompletion));
        QCOMPARE(completion.Commands, Names());
        for (const TCliCommand& command : CliCommands()) {
            const QString name = QLatin1String(command.Name);
            QVERIFY2(completion.Options.contains(name), qPrintable(name));
            QStringList spelled;
            for (const QCommandLineOption& option : command.Options())
                spelled << Spellings(option);
            QStringList offered = completion.Options.value(name);
            offered.sort();
            spelled.sort();
            QCOMPARE(offered, spelled);
        }
        QCOMPARE(completion.Options.size(), Names().size());
    }

    void manualPageNamesEveryCommandAndOption() {
        const QMap<QString, QString> sections = ManSections(ReadText(kManPage));
        for (const TCliCommand& command : CliCommands()) {
            const QString name = QLatin1String(command.Name);
            QVERIFY2(sections.contains(name), qPrintable(name));
            for (const QCommandLineOption& option : command.Options()) {
                for (const QString& word : Spellings(option))
                    QVERIFY2(HasWord(sections.value(name), word), qPrintable(name + ' ' + word));
            }
        }
    }
};

KX5N_TEST_GUILESS_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
