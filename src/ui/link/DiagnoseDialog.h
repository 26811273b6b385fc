#pragma once
// Diagnose: what stands between the program and the radio, shown as it is found. The system
// around the cable first, then each port's line check, one finding a row with its cause and
// remedy; the window answers all the while. A DTR/RTS setting under which the radio answered on
// the program's port is kept in the settings (PortLines), as the port itself is.

#include "PortDoctor.h"
#include "common/FormDialog.h"

#include <QMap>
#include <QStringList>

#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kx5n {

class DiagnoseDialog : public FormDialog {
    Q_OBJECT
public:
    // ports: the ports to check; empty: every port the system lists.
    DiagnoseDialog(const TUiContext& context, const QStringList& ports, QWidget* parent = nullptr);
    ~DiagnoseDialog() override;

    QListWidget* FindingList() const { return lvFindings_; }
    QProgressBar* Progress() const { return pbDiagnose_; }
    QPushButton* CloseButton() const { return btnClose_; }
    QString StatusText() const;
    bool Running() const { return running_; }
    // The setting under which a radio answered on port, when one did.
    std::optional<LineSetting> AnswerSetting(const QString& port) const;

    void done(int result) override;

signals:
    // Every port has been checked.
    void CheckFinished();

protected:
    void FormShow() override;

private:
    QString Text(int n) const;
    void AddFinding(const DoctorFinding& finding);

    QStringList asked_;
    DoctorRun* run_ = nullptr;
    bool running_ = false;
    QMap<QString, LineSetting> answers_;
    QLabel* lbFindings_;
    QListWidget* lvFindings_;
    QProgressBar* pbDiagnose_;
    QLabel* lbDiagnose_;
    QPushButton* btnClose_;
};

// After a read or write window closed on a port that did not open or a radio that did not
// answer: asks whether to diagnose the program's port, and does when the answer is Yes.
void OfferDiagnose(const TUiContext& context, QWidget* parent);

} // namespace kx5n
