#pragma once
// What the report and the channel list draw with: their fonts, the clock text of the page header,
// a painter that works in millimetres, and the PDF file around a painting. Inside the report
// library only.

#include <QFont>
#include <QPainter>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QTime;

namespace kx5n::paint {

// A text cell: position in its band and size.
struct Cell {
    double X;
    double Y;
    double Width;
    double Height;
};

// Character heights in pixels at 96 per inch, as the layout gives them, and a rule one such
// pixel wide.
constexpr double kLayoutDpi = 96.0;
constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;
constexpr double kTextPixels = 13.0;
constexpr double kTitlePixels = 19.0;
constexpr double kRuleWidth = kMmPerInch / kLayoutDpi;
constexpr int kPdfResolution = 600;

// A font of family whose characters are pixels high at the layout's 96 per inch.
QFont ReportFont(const QString& family, double pixels, bool bold);

// The time as the locale writes it in full, without the time zone, which the cell has no
// room for and the reader does not need.
QString ClockText(const QTime& time);

struct Fonts {
    QFont Text;
    QFont Bold;
    QFont Title;
    QFont Number;
};

// The text faces at textPixels, the title at kTitlePixels.
Fonts ReportFonts(double textPixels = kTextPixels);

// Draws in millimetres from the upper left corner of the printable area.
class PagePainter {
public:
    PagePainter(QPainter& painter, Fonts fonts);

    void Text(const Cell& cell, double bandTop, const QFont& font, int flags, const QString& text);
    // A rule from the left edge, length long, top below the printable area's top.
    void Rule(double top, double length);

    const Fonts& Font() const { return fonts_; }

private:
    QRectF Rect(double x, double y, double width, double height) const;

    QPainter& painter_;
    Fonts fonts_;
    double dotsX_;
    double dotsY_;
};

// The bytes of a PDF file titled title, which render paints.
QByteArray PdfBytes(const QString& title, const std::function<void(QPagedPaintDevice&)>& render);

} // namespace kx5n::paint
