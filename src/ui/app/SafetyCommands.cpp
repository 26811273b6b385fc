// Compare With File and Open Backup.
#include "TfMainFrm.h"

namespace kx5n {

void TfMainFrm::CompareWithFile() {}

void TfMainFrm::OpenBackup() {}

} // namespace kx5n
