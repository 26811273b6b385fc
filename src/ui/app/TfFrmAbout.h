#pragma once
// The About box: product, version and a short description, all texts from the language file.

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace kx5n {

class TfFrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfFrmAbout(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormMouseDown();

    QLabel* Image1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    bool shown_ = false;
};

} // namespace kx5n
