#pragma once
// The "Compare With File" window: what differs between the current configuration (A) and a data
// file (B), one difference a line, in a read-only text that the user can select and copy.

#include "common/TFormDialog.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kx5n {

class TfCompare : public TFormDialog {
    Q_OBJECT
public:
    // file names B in the header; lines are the differences, none when the two are the same.
    TfCompare(const TUiContext& context, const QString& file, const QStringList& lines,
              QWidget* parent = nullptr);
    ~TfCompare() override;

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
