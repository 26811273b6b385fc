// The help pages that Help > Help Topics opens, one per language: each names every window and
// every command the user can reach by the caption that language's file gives it, every in-page
// link lands on a section, and the pages of all languages have the same sections.

#include "IniFile.h"
#include "MainFrmRig.h"
#include "TestMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>

using namespace kx5n;
using namespace kx5n::test;

namespace {

const QString kResources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");

// What the user cannot reach, so the manual leaves it out: the Window menu is hidden as a whole,
// Test Frequency and Test Online are hidden items, and the Test Frequency window opens only from
// its hidden item. The test checks that the menu entries named here are indeed hidden.
const QStringList kNotInManual = {
    QStringLiteral("nWindow"), QStringLiteral("nC"),  QStringLiteral("nH"),
    QStringLiteral("nV"),      QStringLiteral("npl"), QStringLiteral("nCloseAll"),
    QStringLiteral("E10"),     QStringLiteral("T1"),  QStringLiteral("fTestFrequency"),
};

// The shipped settings file names the help file's base and the languages, as ShowHelp uses them.
QString HelpPagePath(const QString& language) {
    const TIniFile sysInfo(kResources + QStringLiteral("SysInfo.Ini"));
    return kResources + sysInfo.ReadString(QStringLiteral("SysInfo"), QStringLiteral("Help"), {}) +
           QLatin1Char('_') + language + QStringLiteral(".html");
}

QStringList Languages() {
    const TIniFile sysInfo(kResources + QStringLiteral("SysInfo.Ini"));
    return sysInfo.ReadString(QStringLiteral("SysInfo"), QStringLiteral("Language"), {})
        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The window sections of a language file, in file order: every section but the messages.
QStringList WindowSections(const QString& iniPath) {
    QStringList sections;
    for (const QString& raw : QString::fromUtf8(ReadFile(iniPath)).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            sections << line.mid(1, line.size() - 2);
    }
    sections.removeAll(QStringLiteral("Language"));
    return sections;
}

// A caption as the manual writes it: without its accelerator ("&Open", "打开(&O)") and without
// the dots of a command that opens a window ("About...").
QString Shown(QString caption) {
    static const QRegularExpression trailingAccelerator(QStringLiteral("\\(&.\\)"));
    caption.remove(trailingAccelerator);
    caption.remove(QLatin1Char('&'));
    caption.remove(QStringLiteral("..."));
    return caption.trimmed();
}

// The page as a reader sees it, through the same HTML reader a help window of the toolkit uses.
struct Page {
    QString Text;      // the shown text, white space collapsed
    QStringList Names; // anchor names, in order
    QStringList Links; // link targets, in order
};

Page ReadPage(const QString& path) {
    const QByteArray bytes = ReadFile(path);
    auto utf8 = QStringDecoder(QStringDecoder::Utf8);
    const QString html = utf8(bytes);
    Page page;
    if (bytes.isEmpty() || utf8.hasError())
        return page;
    QTextDocument document;
    document.setHtml(html);
    page.Text = document.toPlainText().simplified();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames()) {
                if (!page.Names.contains(name))
                    page.Names << name;
            }
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                page.Links << format.anchorHref();
        }
    }
    return page;
}

// Whether text holds caption as written, not as part of a longer word ("Com" in "Command").
bool Mentions(const QString& text, const QString& caption) {
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; };
    for (qsizetype at = text.indexOf(caption); at >= 0; at = text.indexOf(caption, at + 1)) {
        const qsizetype end = at + caption.size();
        const bool clearBefore =
            at == 0 || !isWordChar(caption.front()) || !isWordChar(text.at(at - 1));
        const bool clearAfter =
            end == text.size() || !isWordChar(caption.back()) || !isWordChar(text.at(end));
        if (clearBefore && clearAfter)
            return true;
    }
    return false;
}

bool Hidden(const QAction* item, const QMenu* menu) {
    return !item->isVisible() || (menu && !menu->menuAction()->isVisible());
}

} // namespace

class TestHelpPages : public QObject, private MainFrmRig {
    Q_OBJECT

private slots:
    void init() { SetUp(); }
    void cleanup() { TearDown(); }

    void namesEveryWindowAndCommand_data() {
        QTest::addColumn<QString>("language");
        const QStringList languages = Languages();
        QVERIFY(languages.size() >= 2);
        for (const QString& language : languages)
            QTest::newRow(qPrintable(language)) << language;
    }

    void namesEveryWindowAndCommand() {
        QFETCH(QString, language);
        const QString iniPath = kResources + language + QStringLiteral(".Ini");
        const TIniFile texts(iniPath);
        const Page page = ReadPage(HelpPagePath(language));
        QVERIFY2(!page.Text.isEmpty(), qPrintable(HelpPagePath(language)));
        QStringList missing;
        const auto expect = [&](const QString& section, const QString& key) {
            const QString caption = Shown(texts.ReadString(section, key, {}));
            if (caption.isEmpty() || !Mentions(page.Text, caption))
                missing << QStringLiteral("[%1] %2 \"%3\"").arg(section, key, caption);
        };

        // Every window by its caption.
        const QStringList sections = WindowSections(iniPath);
        QVERIFY(sections.size() >= 20);
        for (const QString& section : sections) {
            const QString key = section + QStringLiteral(".Caption");
            if (!kNotInManual.contains(section) && !texts.ReadString(section, key, {}).isEmpty())
                expect(section, key);
        }

        // Every menu and menu item the main window shows, every tool button by its hint, every
        // node of the command tree by the hint of the menu item that runs the same command.
        Start();
        const QString main = frm->objectName();
        QHash<int, QString> itemOfCommand;
        for (QAction* title : frm->menuBar()->actions()) {
            QMenu* menu = title->menu();
            QVERIFY(menu);
            QStringList items{menu->objectName()};
            QList<QAction*> entries = menu->actions();
            for (qsizetype i = 0; i < entries.size(); ++i) {
                QAction* item = entries.at(i);
                if (item->isSeparator())
                    continue;
                // A submenu is named by its menu, and its items follow.
                if (QMenu* sub = item->menu()) {
                    items << sub->objectName();
                    entries << sub->actions();
                    continue;
                }
                items << item->objectName();
                itemOfCommand.insert(item->property("tag").toInt(), item->objectName());
            }
            for (const QString& name : items) {
                if (kNotInManual.contains(name)) {
                    const auto* item = name == menu->objectName() ? menu->menuAction()
                                                                  : frm->findChild<QAction*>(name);
                    QVERIFY2(item && Hidden(item, menu), qPrintable(name + " is shown"));
                    continue;
                }
                expect(main, name + QStringLiteral(".Caption"));
            }
        }
        auto* toolBar = frm->findChild<QToolBar*>(QStringLiteral("tbar"));
        for (QAction* button : toolBar->actions()) {
            if (!button->isSeparator())
                expect(main,
                       toolBar->widgetForAction(button)->objectName() + QStringLiteral(".Hint"));
        }
        const QTreeWidgetItem* root =
            frm->findChild<QTreeWidget*>(QStringLiteral("cxTree"))->topLevelItem(0);
        QCOMPARE(root->childCount(), 8);
        for (int i = 0; i < root->childCount(); ++i) {
            const int command = root->child(i)->data(0, Qt::UserRole).toInt();
            QVERIFY(itemOfCommand.contains(command));
            expect(main, itemOfCommand.value(command) + QStringLiteral(".Hint"));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    }

    void linksLandAndSectionsMatch() {
        const QStringList languages = Languages();
        QVERIFY(languages.size() >= 2);
        const Page first = ReadPage(HelpPagePath(languages.first()));
        QVERIFY(first.Names.size() >= 20);
        for (const QString& language : languages) {
            const Page page = ReadPage(HelpPagePath(language));
            // The same sections in the same order, so each page is the other's translation.
            QCOMPARE(page.Names, first.Names);
            QStringList linked;
            for (const QString& link : page.Links) {
                // Links stay inside the page: it must read the same without a network.
                QVERIFY2(link.startsWith(QLatin1Char('#')), qPrintable(language + ": " + link));
                QVERIFY2(page.Names.contains(link.mid(1)), qPrintable(language + ": " + link));
                linked << link.mid(1);
            }
            // Every section is reached from the contents or from another section.
            for (const QString& name : page.Names)
                QVERIFY2(linked.contains(name), qPrintable(language + ": " + name));
        }
    }
};

KX5N_TEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
