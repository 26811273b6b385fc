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

} // namespace kx5n
