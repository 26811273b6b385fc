#include "SystemDoctor.h"

namespace kx5n {

QString SystemRoot(const QProcessEnvironment& environment) {
    const QString root = environment.value(QStringLiteral("KX5N_SYSTEM_ROOT"));
    return root.isEmpty() ? QStringLiteral("/") : root;
}

DoctorFindings DiagnoseSystem(const SystemDoctorInput& input, const TLanguage& messages) {
    Q_UNUSED(input);
    Q_UNUSED(messages);
    return {};
}

} // namespace kx5n
