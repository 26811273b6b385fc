#include "ReportPainting.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPen>
#include <QRectF>
#include <QTime>

#include <utility>

namespace kx5n::paint {

namespace {

// "SimSun" where the machine has it; otherwise a font with Chinese glyphs, so that a Chinese
// report never shows empty boxes. The fallbacks are the fonts the project installs.
QString TextFamily() {
    const QStringList families = QFontDatabase::families();
    for (const char* name :
         {"SimSun", "Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Micro Hei"}) {
        if (families.contains(QLatin1String(name)))
            return QLatin1String(name);
    }
    return {};
}

// The page number's sans-serif face, with the text font as the last resort.
QString NumberFamily(const QString& textFamily) {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Arial", "Liberation Sans", "DejaVu Sans"}) {
        if (families.contains(QLatin1String(name)))
            return QLatin1String(name);
    }
    return textFamily;
}

} // namespace

QFont ReportFont(const QString& family, double pixels, bool bold) {
    QFont font(family);
    // Shaping gives some Latin characters of the CJK fonts glyphs that no character maps to, and
    // a PDF reader then cannot find or copy those characters. Neither Latin nor Chinese needs it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSizeF(pixels * kPointsPerInch / kLayoutDpi);
    font.setBold(bold);
    return font;
}

QString ClockText(const QTime& time) {
    const QLocale locale;
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        kept += c;
    }
    return locale.toString(time, kept.simplified());
}

Fonts ReportFonts(double textPixels) {
    const QString family = TextFamily();
    return {ReportFont(family, textPixels, false), ReportFont(family, textPixels, true),
            ReportFont(family, kTitlePixels, true),
            ReportFont(NumberFamily(family), textPixels, true)};
}

PagePainter::PagePainter(QPainter& painter, Fonts fonts)
    : painter_(painter), fonts_(std::move(fonts)),
      dotsX_(painter.device()->logicalDpiX() / kMmPerInch),
      dotsY_(painter.device()->logicalDpiY() / kMmPerInch) {}

void PagePainter::Text(const Cell& cell, double bandTop, const QFont& font, int flags,
                       const QString& text) {
    if (text.isEmpty())
        return;
    painter_.setFont(font);
    // A text longer than its cell is cut at the cell's edge, as a fixed cell is.
    painter_.drawText(Rect(cell.X, bandTop + cell.Y, cell.Width, cell.Height),
                      flags | Qt::TextSingleLine, text);
}

void PagePainter::Rule(double top, double length) {
    painter_.setPen(QPen(Qt::black, kRuleWidth * dotsY_));
    painter_.drawLine(QPointF(0.0, top * dotsY_), QPointF(length * dotsX_, top * dotsY_));
}

QRectF PagePainter::Rect(double x, double y, double width, double height) const {
    return {x * dotsX_, y * dotsY_, width * dotsX_, height * dotsY_};
}

QByteArray PdfBytes(const QString& title, const std::function<void(QPagedPaintDevice&)>& render) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setTitle(title);
        // The file is complete once the painter of render has ended.
        render(writer);
    }
    return bytes;
}

} // namespace kx5n::paint
