#pragma once
// The "Read data From radio" window: clones the radio's memory into the document's image with
// progress. Ok starts the exchange, Cancel ends it at any moment and closes the port. A completed
// read is also saved to the backup folder (Backups.h); a backup that fails is a warning, never a
// failed read.

#include "CloneDialog.h"

namespace kx5n {

class ReadRadioDialog : public CloneDialog {
    Q_OBJECT
public:
    explicit ReadRadioDialog(const TUiContext& context, QWidget* parent = nullptr);
    // Over an injected transport instead of the serial port named by the settings' PortName.
    ReadRadioDialog(const TUiContext& context, std::unique_ptr<ISerialTransport> transport,
                    QWidget* parent = nullptr);
    ~ReadRadioDialog() override;

    // The backup the last completed read was saved to; empty when none was saved.
    QString BackupPath() const { return backupPath_; }

private:
    void SaveReadBackup();

    QString backupPath_;
};

} // namespace kx5n
