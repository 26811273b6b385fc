#include "DiagnoseDialog.h"

#include "LanguageCatalogue.h"
#include "PortDoctor.h"
#include "PortProbe.h"
#include "ProgramSettings.h"
#include "SystemDoctor.h"
#include "TLanguage.h"
#include "common/MessageBox.h"
#include "common/TranslateForm.h"
#include "common/UiServices.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kx5n {

namespace {

// Room for a finding's cause and remedy on a line or two, within a 1024x768 screen.
constexpr int kDiagnoseListWidth = 720;
constexpr int kDiagnoseListHeight = 320;

// The words of the progress, "DiagnoseText.<n>" of the window's section.
enum DiagnoseText { DiagSystem = 0, DiagPort = 1, DiagAnswered = 2, DiagNoRadio = 3 };
const char* const kDiagnoseTexts[] = {
    "Looking at the system around the cable...",
    "Checking %1 (%2 of %3)...",
    "Done: a radio answers.",
    "Done: no radio answered.",
};

} // namespace

DiagnoseDialog::DiagnoseDialog(const TUiContext& context, const QStringList& ports, QWidget* parent)
    : FormDialog(context, parent), asked_(ports) {
    setObjectName(QStringLiteral("fDiagnose"));
    setWindowTitle(QStringLiteral("Diagnose"));

    lbFindings_ = new QLabel(QStringLiteral("&Findings:"), this);
    lbFindings_->setObjectName(QStringLiteral("lbFindings"));
    lvFindings_ = new QListWidget(this);
    lvFindings_->setObjectName(QStringLiteral("lvFindings"));
    lvFindings_->setWordWrap(true);
    // Findings wrap over lines: a gap and alternate shading keep one apart from the next.
    lvFindings_->setSpacing(2);
    lvFindings_->setAlternatingRowColors(true);
    lvFindings_->setMinimumSize(kDiagnoseListWidth, kDiagnoseListHeight);
    lbFindings_->setBuddy(lvFindings_);
    pbDiagnose_ = new QProgressBar(this);
    pbDiagnose_->setObjectName(QStringLiteral("pbDiagnose"));
    lbDiagnose_ = new QLabel(this);
    lbDiagnose_->setObjectName(QStringLiteral("lbDiagnose"));
    lbDiagnose_->setProperty("tag", kTagNoTranslate);
    lbDiagnose_->setWordWrap(true);
    btnClose_ = new QPushButton(QStringLiteral("&Close"), this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setDefault(true);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::reject);

    auto* main = new QVBoxLayout(this);
    main->addWidget(lbFindings_);
    main->addWidget(lvFindings_, 1);
    main->addWidget(pbDiagnose_);
    main->addWidget(lbDiagnose_);
    main->addLayout(ButtonRow({btnClose_}));
}

DiagnoseDialog::~DiagnoseDialog() = default;

QString DiagnoseDialog::Text(int n) const {
    return context_.Catalogue.Texts(objectName())
        .Read(QStringLiteral("DiagnoseText.") + QString::number(n))
        .value_or(QLatin1String(kDiagnoseTexts[n]));
}

QString DiagnoseDialog::StatusText() const {
    return lbDiagnose_->text();
}

std::optional<LineSetting> DiagnoseDialog::AnswerSetting(const QString& port) const {
    const auto found = answers_.constFind(port);
    if (found == answers_.constEnd())
        return std::nullopt;
    return *found;
}

void DiagnoseDialog::FormShow() {
    TranslateIfChosen(false);
    lvFindings_->setAccessibleName(lbFindings_->text().remove(QLatin1Char('&')));
    lvFindings_->setFocus();
    running_ = true;
    lbDiagnose_->setText(Text(DiagSystem));
    pbDiagnose_->setRange(0, 0); // busy until the ports are known
    // The window is on screen before anything is looked at.
    QTimer::singleShot(0, this, &DiagnoseDialog::CheckSystem);
}

void DiagnoseDialog::CheckSystem() {
    if (!running_)
        return;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    SystemDoctorInput input;
    input.Root = SystemRoot(environment);
    input.Ports = asked_;
    input.Environment = environment;
    for (const DoctorFinding& finding : DiagnoseSystem(input, Messages()))
        AddFinding(finding);
    ports_ = DoctorPorts(asked_, input.Root);
    if (ports_.isEmpty() && QDir(input.Root) == QDir::root())
        AddFinding(DoctorFinding{FindingKind::Problem, QString(), Messages().DoctorNoPorts,
                                 Messages().DoctorNoPortsRemedy});
    pbDiagnose_->setRange(0, int(ports_.size()));
    pbDiagnose_->setValue(0);
    next_ = 0;
    CheckNextPort();
}

void DiagnoseDialog::CheckNextPort() {
    if (next_ >= ports_.size()) {
        running_ = false;
        lbDiagnose_->setText(Text(answered_ ? DiagAnswered : DiagNoRadio));
        emit CheckFinished();
        return;
    }
    const QString port = ports_[next_];
    lbDiagnose_->setText(Text(DiagPort).arg(port).arg(next_ + 1).arg(ports_.size()));
    check_ = new LineCheck(port, Messages(), this);
    check_->SetFirstSetting(KeptLines(context_.Settings, port));
    if (context_.Services.LineTransports)
        check_->UseTransports(context_.Services.LineTransports);
    connect(check_, &LineCheck::Found, this, &DiagnoseDialog::AddFinding);
    connect(check_, &LineCheck::Finished, this, &DiagnoseDialog::PortChecked);
    check_->Start();
}

void DiagnoseDialog::AddFinding(const DoctorFinding& finding) {
    auto* item = new QListWidgetItem(DoctorFindingText(finding, Messages()), lvFindings_);
    item->setToolTip(item->text());
    lvFindings_->scrollToItem(item);
}

void DiagnoseDialog::PortChecked(const LineCheckResult& result) {
    const QString port = check_->Port();
    check_->deleteLater();
    check_ = nullptr;
    if (result.RadioAnswered) {
        answered_ = true;
        answers_.insert(port, result.Setting);
    }
    const LineKeeping keeping = KeepFoundLines(context_.Settings, port, result, Messages());
    if (keeping.Keep)
        context_.Settings.PortLines = keeping.Setting;
    if (keeping.Finding)
        AddFinding(*keeping.Finding);
    pbDiagnose_->setValue(++next_);
    CheckNextPort();
}

void DiagnoseDialog::done(int result) {
    // A check in progress closes its port as it goes.
    running_ = false;
    delete check_;
    check_ = nullptr;
    QDialog::done(result);
}

void OfferDiagnose(const TUiContext& context, QWidget* parent) {
    const TLanguage& messages = context.Catalogue.Messages();
    if (ShowMessageBox(context.Services, messages.Confirmation, messages.DoctorOffer,
                       kMsgQuestion) != kMsgYes)
        return;
    DiagnoseDialog dialog(context, {context.Settings.PortName}, parent);
    context.Services.Run(dialog);
}

} // namespace kx5n
