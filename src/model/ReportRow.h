#pragma once
// One row of the report's row table: the contributing windows append what they show.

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
// order they were appended. Emptied at the start of each print, kept until the next.
struct TReportTables {
    TReportTitles Titles;
    TReportRows Rows;
};

} // namespace kx5n
