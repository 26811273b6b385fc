#pragma once
// What a channel CSV import did, in a text the user can select and copy.

#include "common/FormDialog.h"

class QPlainTextEdit;
class QPushButton;

namespace kx5n {

class CsvReportDialog : public FormDialog {
    Q_OBJECT
public:
    explicit CsvReportDialog(const TUiContext& context, QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    QString Text() const;

protected:
    void FormShow() override;

private:
    void btnCopyClick();

    QPlainTextEdit* mmReport = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnClose = nullptr;
};

} // namespace kx5n
