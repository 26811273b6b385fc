// Import CSV and Export CSV: the channels as the CSV that radio programming tools exchange.
#include "TfMainFrm.h"

namespace kx5n {

void TfMainFrm::ImportCsv() {}

void TfMainFrm::ExportCsv() {}

} // namespace kx5n
