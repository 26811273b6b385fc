#pragma once
// Fills the report's tables from the windows that contribute to it: the radio information
// window gives the title block, then the key, VOX, optional-function and memory channel windows
// append their rows, in that order. An open window is asked as it stands; a window that is not
// open is made for the purpose, never shown, and destroyed afterwards.

#include "ReportRow.h"

namespace kx5n {

// Empties both tables first, so that a second print repeats no row.
void GatherReport(TReportTables& tables);

} // namespace kx5n
