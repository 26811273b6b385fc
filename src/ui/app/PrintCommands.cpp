// Print and Print Preview: the report of the configuration.
#include "TfMainFrm.h"

namespace kx5n {

void TfMainFrm::PrintReport(bool preview) {
    // The report joins with the editors whose rows it prints.
    Q_UNUSED(preview);
}

} // namespace kx5n
