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

#include <QLabel>
#include <QListWidget>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kx5n {

namespace {

// Room for a finding's cause and remedy on a line or two, within a 1024x768 screen; on a small
// screen or at a large scale the window shrinks to the screen, down to a list of a few lines.
constexpr int kDiagnoseWidth = 760;
constexpr int kDiagnoseHeight = 460;
constexpr int kFindingsMinWidth = 240;
constexpr int kFindingsMinHeight = 96;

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
    // A finding wraps within the list's width, whatever that is: the rows are laid out again
    // when the list is resized, and nothing scrolls sideways.
    lvFindings_->setWordWrap(true);
    lvFindings_->setResizeMode(QListView::Adjust);
    lvFindings_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Findings wrap over lines: a gap and alternate shading keep one apart from the next.
    lvFindings_->setSpacing(2);
    lvFindings_->setAlternatingRowColors(true);
    lvFindings_->setMinimumSize(kFindingsMinWidth, kFindingsMinHeight);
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
    resize(kDiagnoseWidth, kDiagnoseHeight);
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
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    SystemDoctorInput system;
    system.Root = SystemRoot(environment);
    system.Ports = asked_;
    system.Environment = environment;
    run_ = new DoctorRun(system, context_.Settings, Messages(), this);
    run_->KeepLinesWith([this](const LineSetting& lines) {
        context_.Settings.PortLines = lines;
        return true;
    });
    if (context_.Services.LineTransports)
        run_->UseTransports(context_.Services.LineTransports);
    connect(run_, &DoctorRun::Found, this, &DiagnoseDialog::AddFinding);
    connect(run_, &DoctorRun::PortsListed, this, [this](int count) {
        pbDiagnose_->setRange(0, count);
        pbDiagnose_->setValue(0);
    });
    connect(run_, &DoctorRun::CheckingPort, this, [this](const QString& port, int index) {
        lbDiagnose_->setText(Text(DiagPort).arg(port).arg(index + 1).arg(pbDiagnose_->maximum()));
    });
    connect(run_, &DoctorRun::PortChecked, this,
            [this](const QString& port, const LineCheckResult& result) {
                if (result.RadioAnswered)
                    answers_.insert(port, result.Setting);
                pbDiagnose_->setValue(pbDiagnose_->value() + 1);
            });
    connect(run_, &DoctorRun::Finished, this, [this](bool answered) {
        running_ = false;
        lbDiagnose_->setText(Text(answered ? DiagAnswered : DiagNoRadio));
        emit CheckFinished();
    });
    // The window is on screen before anything is looked at.
    QTimer::singleShot(0, run_, &DoctorRun::Start);
}

void DiagnoseDialog::AddFinding(const DoctorFinding& finding) {
    auto* item = new QListWidgetItem(DoctorFindingText(finding, Messages()), lvFindings_);
    item->setToolTip(item->text());
    lvFindings_->scrollToItem(item);
}

void DiagnoseDialog::done(int result) {
    // A check in progress closes its port as it goes.
    running_ = false;
    if (run_)
        run_->Stop();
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
