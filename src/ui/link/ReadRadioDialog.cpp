#include "ReadRadioDialog.h"

#include "Backups.h"
#include "CloneSession.h"
#include "Errors.h"
#include "SerialTransport.h"
#include "TALL.h"
#include "TLanguage.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

namespace kx5n {

ReadRadioDialog::ReadRadioDialog(const TUiContext& context, QWidget* parent)
    : ReadRadioDialog(context, nullptr, parent) {}

ReadRadioDialog::ReadRadioDialog(const TUiContext& context,
                                 std::unique_ptr<ISerialTransport> transport, QWidget* parent)
    : CloneDialog(context, CloneDirection::Read, QStringLiteral("fReadRadio"),
                  QStringLiteral("Read data From radio"), std::move(transport), parent) {
    // The image is in the configuration by the time the read reports success.
    connect(Session(), &CloneSession::Finished, this, [this](bool ok) {
        if (ok)
            SaveReadBackup();
    });
}

ReadRadioDialog::~ReadRadioDialog() = default;

void ReadRadioDialog::SaveReadBackup() {
    try {
        backupPath_ = SaveBackup(Config(), BackupFolder(), context_.Services.Now());
    } catch (const Error& e) {
        // The read itself succeeded and its data is in hand: a warning, not a failure.
        backupPath_.clear();
        ShowMessageBox(context_.Services, Messages().Confirmation, Messages().BackupFailed,
                       kMsgInfo, e.message());
    }
}

} // namespace kx5n
