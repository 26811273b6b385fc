#pragma once
// The "Write data to radio" window: sends the document's image to the radio with progress, and
// leaves the write's stamp in it. Ok starts the exchange, Cancel ends it at any moment and closes
// the port. With "Verify after writing" checked (remembered in SysInfo.Ini) a completed write is
// followed by a read of the radio, compared block by block with what was sent: the exchange carries
// no checksum, so this is the one proof that the radio holds the data. With "Keep the radio's own
// serial number" checked (remembered too) the radio's serial number is read before the blocks
// and sent in place of the configuration's, which keeps its own.

#include "CloneDialog.h"

#include <QByteArray>

class QCheckBox;

namespace kx5n {

class WriteRadioDialog : public CloneDialog {
    Q_OBJECT
public:
    explicit WriteRadioDialog(const TUiContext& context, QWidget* parent = nullptr);
    // Over an injected transport instead of the serial port named by the settings' PortName. The
    // read-back always opens the port that the settings' PortName names.
    WriteRadioDialog(const TUiContext& context, std::unique_ptr<ISerialTransport> transport,
                     QWidget* parent = nullptr);
    ~WriteRadioDialog() override;

    QCheckBox* VerifyBox() const { return cbVerify_; }
    QCheckBox* KeepSerialBox() const { return cbKeepSerial_; }
    // The read-back of the last verify; null before the first.
    CloneSession* ReadBack() const { return readBack_; }

    void done(int result) override;

protected:
    // The write's log, then each read-back's.
    QString LogText() const override;

private:
    void WriteFinished(bool ok);
    void StartReadBack();
    void OpenReadBack();
    void ReadBackFinished(bool ok);
    void EndReadBack(bool ok);
    void ReportVerify(bool ok);
    void ReopenWritePort();

    QCheckBox* cbVerify_;
    QCheckBox* cbKeepSerial_;
    CloneSession* readBack_ = nullptr;
    QByteArray sent_;
    QString earlierReadBacks_; // the logs of read-backs before the current one
    bool closing_ = false;
};

} // namespace kx5n
