#pragma once
// The "Compare With File" window: what differs between the current configuration (A) and a data
// file (B), one difference a line, in a read-only text that the user can select and copy.

#include "common/FormDialog.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kx5n {

class CompareDialog : public FormDialog {
    Q_OBJECT
public:
    // file names B in the header; lines are the differences, none when the two are the same.
    CompareDialog(const TUiContext& context, const QString& file, const QStringList& lines,
                  QWidget* parent = nullptr);
    ~CompareDialog() override;

    QString HeaderText() const;
    QString Text() const;
    QPushButton* CopyButton() const { return btnCopy_; }

protected:
    void FormShow() override;

private:
    QLabel* header_;
    QPlainTextEdit* text_;
    QPushButton* btnCopy_;
    QPushButton* btnClose_;
};

} // namespace kx5n
