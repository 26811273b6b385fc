#pragma once
// The report's tables: the title block and the rows of its sections, in the order they print.

#include <QList>
#include <QString>

namespace kx5n {

// Report groups: the rows of the key, VOX and optional-function windows, and the channels.
inline constexpr int kReportGroupSettings = 9;
inline constexpr int kReportGroupChannels = 8;

struct TReportRow {
    int TypeID = 0;   // report group
    QString TypeName; // group heading
    QString AField;   // first caption
    QString AValue;   // first value
    QString BField;   // second caption, may be empty
    QString BValue;   // second value, may be empty
    // The row stays on the page of the row before it: a channel's rows after its number.
    bool JoinsPrevious = false;
};

using TReportRows = QList<TReportRow>;

// The report's title block: the product, then three captioned lines (model, band, serial
// number) as the radio information window shows them.
struct TReportTitle {
    QString Title;
    QString AField;
    QString AValue;
    QString BField;
    QString BValue;
    QString CField;
    QString CValue;
};

using TReportTitles = QList<TReportTitle>;

// The two tables a report is made from: Titles holds the title block, Rows the rows in the
// order they print.
struct TReportTables {
    TReportTitles Titles;
    TReportRows Rows;
};

} // namespace kx5n
