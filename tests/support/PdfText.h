#pragma once
// Reading a PDF file as a reader would, through poppler's pdftotext and pdfinfo: the text of each
// page, where each word stands on its page, and the page size.

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

namespace kx5n::test {

// Standard output of a poppler tool run on path; empty when it fails.
inline QString RunPoppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    // Compatibility forms (a Kangxi radical in place of the ideograph that shares its glyph) are
    // what a PDF's character map may name; a reader's search folds them the same way.
    return QString::fromUtf8(process.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC);
}

// The lines of each page, in layout order, each with its runs of blanks made single and blank
// lines left out.
inline QList<QStringList> PdfPages(const QString& path) {
    const QString text = RunPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QList<QStringList> pages;
    QStringList pageTexts = text.split(QLatin1Char('\f'));
    // The text ends with a form feed after the last page.
    if (!pageTexts.isEmpty() && pageTexts.last().trimmed().isEmpty())
        pageTexts.removeLast();
    for (const QString& page : std::as_const(pageTexts)) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        }
        pages << lines;
    }
    return pages;
}

// One word as it stands on its page, in points from the page's upper left corner.
struct PdfWord {
    int Page; // from 1
    double Left;
    double Top;
    double Right;
    double Bottom;
    QString Text;
};

inline QList<PdfWord> PdfWords(const QString& path) {
    const QString html = RunPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = 0;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("<page ")))
            ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch()) {
            words.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                          m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
        }
    }
    return words;
}

// pdfinfo's "Page size" line, as "612 x 792 pts (letter)".
inline QString PdfPageSize(const QString& path) {
    const QString info = RunPoppler(QStringLiteral("pdfinfo"), {path});
    static const QRegularExpression size(QStringLiteral("Page size:\\s*(.*)"));
    return size.match(info).captured(1).trimmed();
}

} // namespace kx5n::test
