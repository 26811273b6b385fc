#pragma once
// The About box: product, version and a short description, all texts from the language file.

#include "common/FormDialog.h"

class QLabel;
class QPlainTextEdit;

namespace kx5n {

class AboutDialog : public FormDialog {
    Q_OBJECT
public:
    explicit AboutDialog(const TUiContext& context, QWidget* parent = nullptr);

protected:
    void FormShow() override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormMouseDown();
    int MemoHeight() const;

    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
};

} // namespace kx5n
