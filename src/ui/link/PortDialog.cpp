/*
 * Lets the user choose the radio's serial port and its DTR/RTS lines. There are two layouts:
 * Numbered shows twenty fixed COM buttons, and Listed shows one button per port found, with a note
 * beside each and an edit for a typed device path. FormShow probes the ports and fills the
 * buttons, and a one-second timer refills them when the system's port names change. Find Radio
 * runs a RadioFinder over the asked ports and writes each verdict beside its port. Diagnose may
 * set the line boxes, and OK stores the lines and the chosen port in the settings. ports_,
 * portNames_, stableNames_, details_, heard_ and, in Listed, notes_ are parallel lists indexed
 * alike.
 */
#include "PortDialog.h"

#include "LanguageCatalogue.h"
#include "PortDoctor.h"
#include "PortProbe.h"
#include "ProgramSettings.h"
#include "common/TranslateForm.h"
#include "link/DiagnoseDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace kx5n {

namespace {

// Twenty buttons in columns of five make four columns: COM7, index 6, sits at row 6 % 5 = 1,
// column 6 / 5 = 1.
constexpr int kNumberedPorts = 20;
constexpr int kRowsPerColumn = 5;
// How often the window looks whether a device came or went.
constexpr int kRefreshMs = 1000;
// How often the search's progress is shown again.
constexpr int kFindPollMs = 100;

// The words of the search and of the details, "BFindText.<n>" of the window's section.
enum FindText {
    // Each value indexes kFindTexts and is the n of the "BFindText.<n>" key, so the enum and the
    // array must stay in the same order.
    TxtFind = 0,
    TxtStop = 1,
    TxtRadio = 2,
    TxtUnknown = 3,
    TxtGarbage = 4,
    TxtNoAnswer = 5,
    TxtBusy = 6,
    TxtRefused = 7,
    TxtFound = 8,
    TxtNoRadio = 9,
    TxtStopped = 10,
    TxtSerial = 11,
    TxtNotOpen = 12,
    TxtProgress = 13,
};
// These defaults are used when the language section has no text for the key; %v and %m in the last
// one are QProgressBar's placeholders for value and maximum.
const char* const kFindTexts[] = {
    "&Find Radio",
    "&Stop Search",
    "radio %1, %2",
    "answers, but names no known model (%1)",
    "answers, but not as a radio",
    "no answer",
    "held by another program",
    "cannot be opened: %1",
    "The radio answers on %1.",
    "No radio answered.",
    "Search stopped.",
    "serial number %1",
    "in use or cannot be opened",
    "%v of %m ports answered",
};

// True when the services substitute either port probe, which makes every probe below use the
// substitutes.
bool TestProbes(const TUiServices& services) {
    return services.PortNames || services.PortDetails;
}

// A details probe wins. With no probe at all the real ports are described. A names-only probe
// yields entries that carry just a name.
QList<TPortDetails> RunProbe(const TUiServices& services) {
    if (services.PortDetails)
        return services.PortDetails();
    if (!services.PortNames)
        return DescribeSerialPorts();
    QList<TPortDetails> ports;
    for (const QString& name : services.PortNames()) {
        TPortDetails port;
        port.Name = name;
        ports << port;
    }
    return ports;
}

// The system's names; a test's probes without a system probe stand for all there is.
QStringList RunSystemProbe(const TUiServices& services) {
    if (services.SystemPorts)
        return services.SystemPorts();
    // RunProbe's names are used only when no system probe is given.
    if (TestProbes(services)) {
        QStringList names;
        for (const TPortDetails& port : RunProbe(services))
            names << port.Name;
        return names;
    }
    return SystemPortNames();
}

} // namespace

// Trims the name and rewrites a "com" name in any case to "COM" plus its number, dropping leading
// zeros: " com07 " gives "COM7". Any other name, such as a device path, comes back trimmed, and an
// empty name stays empty.
QString CanonicalPortName(const QString& name) {
    static const QRegularExpression comName(QStringLiteral("^com([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString trimmed = name.trimmed();
    const QRegularExpressionMatch m = comName.match(trimmed);
    if (m.hasMatch())
        return QStringLiteral("COM") + QString::number(m.captured(1).toInt());
    return trimmed;
}

// Reads up to three characters after the first three, without checking the prefix: "COM12" gives
// 12, "COM" gives 0, and "/dev/ttyS0" reads "v/t" and gives 0. "COM1234" gives 123, so callers
// keep only the range 1 to 20.
int PortNumber(const QString& name) {
    bool ok = false;
    const int n = name.mid(3, 3).toInt(&ok);
    return ok ? n : 0;
}

// Windows numbers its ports; other systems list them. A PortLayout in the services overrides this
// in the constructor.
PortDialog::Layout PortDialog::PlatformLayout() {
#ifdef Q_OS_WIN
    return Layout::Numbered;
#else
    return Layout::Listed;
#endif
}

PortDialog::PortDialog(const TUiContext& context, QWidget* parent)
    : FormDialog(context, parent), layout_(context.Services.PortLayout.value_or(PlatformLayout())) {
    setObjectName(QStringLiteral("fSetPort"));
    setWindowTitle(QStringLiteral("Communication Port"));

    cxPort_ = new QGroupBox(QStringLiteral("Port"), this);
    cxPort_->setObjectName(QStringLiteral("cxPort"));
    auto* groupLayout = new QVBoxLayout(cxPort_);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(16);
    groupLayout->addLayout(grid_);

    // Every numbered button starts disabled, and FillNumbered enables those whose port opens.
    // portNames_ holds "COMn" at index n-1.
    if (layout_ == Layout::Numbered) {
        for (int n = 1; n <= kNumberedPorts; ++n) {
            QRadioButton* button = AddPortButton(QStringLiteral("COM%1").arg(n), n - 1);
            button->setEnabled(false);
            portNames_ << QStringLiteral("COM%1").arg(n);
        }
    } else {
        // Only the Listed layout makes the path edit, and its buttons are added later by
        // FillListed.
        BuildPathRow(groupLayout);
    }

    // Made in the order they are shown, so that Tab follows the reading order.
    QHBoxLayout* linesRow = BuildLinesRow();
    QHBoxLayout* findRow = BuildFindRow();
    // Started in FormShow, once the first fill has set the baseline of system names.
    refresh_ = new QTimer(this);
    refresh_->setInterval(kRefreshMs);
    connect(refresh_, &QTimer::timeout, this, &PortDialog::RefreshPorts);

    btnOK_ = new QPushButton(QStringLiteral("&OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    // OK stores the choice before accepting; Cancel leaves the port setting as it was.
    connect(btnOK_, &QPushButton::clicked, this, &PortDialog::AcceptChosenPort);
    connect(btnCancel_, &QPushButton::clicked, this, &PortDialog::btnCancelClick);

    auto* main = new QVBoxLayout(this);
    main->addWidget(cxPort_);
    main->addLayout(linesRow);
    main->addLayout(findRow);
    // The search summary sits below the find row and stays hidden until a search ends or is
    // stopped.
    main->addWidget(lbFind_);
    main->addLayout(ButtonRow({btnOK_, btnCancel_}));
    main->setSizeConstraint(QLayout::SetFixedSize);
}

// Where the ports are listed: an edit for a device path the list does not show.
void PortDialog::BuildPathRow(QVBoxLayout* groupLayout) {
    auto* pathRow = new QHBoxLayout;
    lbPath_ = new QLabel(QStringLiteral("Device:"), cxPort_);
    lbPath_->setObjectName(QStringLiteral("lbPath"));
    edPath_ = new QLineEdit(cxPort_);
    edPath_->setObjectName(QStringLiteral("edPath"));
    edPath_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    edPath_->setMinimumWidth(200);
    lbPath_->setBuddy(edPath_);
    pathRow->addWidget(lbPath_);
    pathRow->addWidget(edPath_, 1);
    groupLayout->addLayout(pathRow);
    // A typed path is the choice: no button stays checked beside it.
    connect(edPath_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only on the user's typing, not on setText, and blank text leaves the
        // buttons checked.
        if (text.trimmed().isEmpty())
            return;
        // An auto-exclusive radio button cannot be unchecked by setChecked(false), so exclusivity
        // is dropped for the change and restored afterwards.
        for (QRadioButton* button : std::as_const(ports_)) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    });
}

// Find Radio, the progress of its search and what it found.
QHBoxLayout* PortDialog::BuildFindRow() {
    // The built-in caption is replaced by the section's text in FormShow.
    btnFind_ = new QPushButton(QLatin1String(kFindTexts[TxtFind]), this);
    btnFind_->setObjectName(QStringLiteral("btnFind"));
    // Not auto-default, so Return still goes to OK while Find Radio has focus.
    btnFind_->setAutoDefault(false);
    connect(btnFind_, &QPushButton::clicked, this, &PortDialog::FindRadio);
    pbFind_ = new QProgressBar(this);
    pbFind_->setObjectName(QStringLiteral("pbFind"));
    pbFind_->hide();
    lbFind_ = new QLabel(this);
    lbFind_->setObjectName(QStringLiteral("lbFind"));
    lbFind_->setProperty("tag", kTagNoTranslate);
    lbFind_->setWordWrap(true);
    lbFind_->hide();
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(btnFind_);
    findRow->addWidget(pbFind_, 1);
    return findRow;
}

// The modem lines of the port, and Diagnose, which may find the ones it needs.
QHBoxLayout* PortDialog::BuildLinesRow() {
    lbLines_ = new QLabel(QStringLiteral("Lines:"), this);
    lbLines_->setObjectName(QStringLiteral("lbLines"));
    cbDtr_ = new QCheckBox(QStringLiteral("&DTR high"), this);
    cbDtr_->setObjectName(QStringLiteral("cbDtr"));
    cbRts_ = new QCheckBox(QStringLiteral("&RTS high"), this);
    cbRts_->setObjectName(QStringLiteral("cbRts"));
    // The boxes start from the stored lines, which Diagnose and OK may change.
    cbDtr_->setChecked(context_.Settings.PortLines.Dtr);
    cbRts_->setChecked(context_.Settings.PortLines.Rts);
    btnDiagnose_ = new QPushButton(QStringLiteral("Dia&gnose..."), this);
    btnDiagnose_->setObjectName(QStringLiteral("btnDiagnose"));
    btnDiagnose_->setAutoDefault(false);
    connect(btnDiagnose_, &QPushButton::clicked, this, &PortDialog::Diagnose);
    auto* row = new QHBoxLayout;
    row->addWidget(lbLines_);
    row->addWidget(cbDtr_);
    row->addWidget(cbRts_);
    row->addStretch(1);
    row->addWidget(btnDiagnose_);
    return row;
}

PortDialog::~PortDialog() = default;

// Appends one slot to each parallel list, so the new button's index matches them; callers add the
// port's name to portNames_ and fill the slots. Numbered buttons go to row index % 5 and column
// index / 5, and listed ones go one per row, with a note in column 1.
QRadioButton* PortDialog::AddPortButton(const QString& caption, int index) {
    auto* button = new QRadioButton(caption, cxPort_);
    button->setObjectName(QStringLiteral("cxPort%1").arg(index + 1));
    stableNames_ << QString();
    details_ << QString();
    heard_ << QString();
    if (layout_ == Layout::Numbered) {
        grid_->addWidget(button, index % kRowsPerColumn, index / kRowsPerColumn);
    } else {
        // One port a line, what is known of it beside the button.
        grid_->addWidget(button, index, 0);
        auto* note = new QLabel(cxPort_);
        note->setProperty("tag", kTagNoTranslate);
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid_->addWidget(note, index, 1);
        notes_ << note;
    }
    // In the Listed layout, checking a button clears the typed path, the counterpart of the edit's
    // handler that unchecks the buttons.
    if (edPath_)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                edPath_->clear();
        });
    // Shown at once rather than when the events are next processed, so that the dialog is laid
    // out and centred with its buttons before it opens.
    button->show();
    ports_ << button;
    return button;
}

void PortDialog::FormShow() {
    TranslateIfChosen(true);
    // A translated window numbers its buttons after the section's "lbName.Caption", a text no
    // control shows; the first language keeps the "COMn" captions the buttons were made with.
    if (context_.Settings.LanguageIndex > 0 && layout_ == Layout::Numbered) {
        const QString prefix = context_.Catalogue.Texts(objectName())
                                   .Read(QStringLiteral("lbName.Caption"))
                                   .value_or(QStringLiteral("Port:"));
        // With the default prefix the buttons read "Port:1" to "Port:20".
        for (int n = 1; n <= ports_.size(); ++n)
            ports_[n - 1]->setText(prefix + QString::number(n));
    }
    // The group box takes the window's title, translated when a language is chosen.
    cxPort_->setTitle(windowTitle());

    btnFind_->setText(SearchText(TxtFind));
    pbFind_->setFormat(SearchText(TxtProgress));
    const QList<PortEntry> found = ProbePorts();
    // The baseline RefreshPorts compares against, so the first tick rebuilds nothing unless a
    // device came or went.
    systemPorts_ = RunSystemProbe(context_.Services);
    if (layout_ == Layout::Numbered)
        FillNumbered(found);
    else
        FillListed(found, CanonicalPortName(context_.Settings.PortName));
    refresh_->start();
}

// Ports the probe opened come first, with Opens true. Then come the system's other names, with
// Opens false. If the probe returns COM3 and the system lists COM3 and COM4, COM4 is added as not
// opening.
QList<PortDialog::PortEntry> PortDialog::ProbePorts() const {
    QList<PortEntry> ports;
    QStringList names;
    for (const TPortDetails& details : RunProbe(context_.Services)) {
        ports << PortEntry{details, true};
        names << details.Name;
    }
    // What the system knows but did not open: held by another program, or refusing.
    for (const QString& name : RunSystemProbe(context_.Services)) {
        if (!names.contains(name)) {
            TPortDetails details;
            details.Name = name;
            ports << PortEntry{details, false};
        }
    }
    return ports;
}

// Ports numbered outside 1 to 20, such as COM25, get no button. Buttons of ports that are absent
// keep their state, which is disabled after construction or after RefreshPorts' reset.
void PortDialog::FillNumbered(const QList<PortEntry>& found) {
    for (const PortEntry& port : found) {
        const int n = PortNumber(port.Details.Name);
        if (n >= 1 && n <= kNumberedPorts) {
            ports_[n - 1]->setEnabled(port.Opens);
            details_[n - 1] = DetailsNote(port);
            ports_[n - 1]->setToolTip(details_[n - 1]);
        }
    }
    // The stored port is shown even when the probe did not find it (checked but disabled),
    // so the user sees what the read and write windows will try.
    const int stored = PortNumber(context_.Settings.PortName);
    if (stored >= 1 && stored <= kNumberedPorts)
        ports_[stored - 1]->setChecked(true);
}

// Adds a button for each non-empty canonical name not already listed, matching the chosen port by
// name or by stable name. A chosen port that is not found gets a checked, disabled button at the
// end.
void PortDialog::FillListed(const QList<PortEntry>& found, const QString& chosen) {
    bool chosenFound = false;
    for (const PortEntry& entry : found) {
        const QString port = CanonicalPortName(entry.Details.Name);
        if (port.isEmpty() || portNames_.contains(port))
            continue;
        // The current count is the index of the slots that AddPortButton is about to append.
        const int index = int(ports_.size());
        QRadioButton* button = AddPortButton(port, index);
        portNames_ << port;
        stableNames_[index] = entry.Details.StableName;
        details_[index] = DetailsNote(entry);
        notes_[index]->setText(details_[index]);
        notes_[index]->setToolTip(entry.Details.StableName);
        button->setEnabled(entry.Opens);
        if (!chosen.isEmpty() && (port == chosen || entry.Details.StableName == chosen)) {
            button->setChecked(true);
            chosenFound = true;
        }
    }
    if (!chosen.isEmpty() && !chosenFound) {
        QRadioButton* button = AddPortButton(chosen, int(ports_.size()));
        portNames_ << chosen;
        button->setChecked(true);
        button->setEnabled(false);
    }
}

// Deletes the listed buttons and notes and empties every parallel list, so the next FillListed
// starts again at index 0.
void PortDialog::ClearListed() {
    for (QRadioButton* button : std::as_const(ports_))
        delete button;
    for (QLabel* note : std::as_const(notes_))
        delete note;
    ports_.clear();
    notes_.clear();
    portNames_.clear();
    stableNames_.clear();
    details_.clear();
    heard_.clear();
}

// A stable name is preferred to the shown name. The result is empty when no button is checked.
QString PortDialog::CheckedPort() const {
    for (int i = 0; i < ports_.size(); ++i) {
        if (ports_[i]->isChecked())
            return stableNames_[i].isEmpty() ? portNames_[i] : stableNames_[i];
    }
    return {};
}

bool PortDialog::RefreshPorts() {
    // Only the names are compared, which opens nothing; the ports are opened (to see which
    // are free) only when a device came or went.
    const QStringList system = RunSystemProbe(context_.Services);
    // While a search runs nothing is rebuilt, so the buttons and portNames_ that FindDone indexes
    // stay as they were.
    if (system == systemPorts_ || Finding())
        return false;
    systemPorts_ = system;
    const QList<PortEntry> found = ProbePorts();
    if (layout_ == Layout::Numbered) {
        // Every button is reset before refilling, so the button of a port that went away ends
        // disabled with no tooltip.
        for (int i = 0; i < ports_.size(); ++i) {
            ports_[i]->setEnabled(false);
            details_[i].clear();
            ports_[i]->setToolTip({});
        }
        FillNumbered(found);
        return true;
    }
    // The choice on screen stays chosen (the stored one until the user picks another).
    QString chosen = CheckedPort();
    // With nothing checked and no path typed, the stored port is kept on screen.
    if (chosen.isEmpty() && (!edPath_ || edPath_->text().trimmed().isEmpty()))
        chosen = CanonicalPortName(context_.Settings.PortName);
    ClearListed();
    FillListed(found, chosen);
    // The number of rows may have changed, and the window is sized to it again.
    adjustSize();
    return true;
}

// Reads "BFindText.<n>" from the window's section and falls back to kFindTexts[n], so n must be a
// FindText value.
QString PortDialog::SearchText(int n) const {
    return context_.Catalogue.Texts(objectName())
        .Read(QStringLiteral("BFindText.") + QString::number(n))
        .value_or(QLatin1String(kFindTexts[n]));
}

// A port that does not open gets only the "in use" text. Otherwise the USB ids, vendor, product,
// serial number and the last path part of the stable name are joined; ids 0x1a and 0x2b are shown
// as "USB 001a:002b".
QString PortDialog::DetailsNote(const PortEntry& entry) const {
    if (!entry.Opens)
        return SearchText(TxtNotOpen);
    const TPortDetails& port = entry.Details;
    QStringList parts;
    if (port.HasIds)
        parts << QStringLiteral("USB %1:%2")
                     .arg(port.VendorId, 4, 16, QLatin1Char('0'))
                     .arg(port.ProductId, 4, 16, QLatin1Char('0'));
    for (const QString& text : {port.Vendor, port.Product}) {
        if (!text.isEmpty())
            parts << text;
    }
    if (!port.SerialNumber.isEmpty())
        parts << SearchText(TxtSerial).arg(port.SerialNumber);
    if (!port.StableName.isEmpty())
        parts << port.StableName.section(QLatin1Char('/'), -1);
    return parts.join(QStringLiteral(", "));
}

// Joins the port's details and the search's verdict with a dash. value() gives an empty string for
// an index beyond either list.
QString PortDialog::PortNote(int index) const {
    QStringList parts;
    for (const QString& part : {details_.value(index), heard_.value(index)}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" \u2014 "));
}

QString PortDialog::FindSummary() const {
    return lbFind_->text();
}

QString PortDialog::VerdictText(const ProbeResult& result) const {
    const auto text = [this](int i) { return SearchText(i); };
    // A Pending result, or any unmatched verdict, gives an empty text.
    switch (result.Verdict) {
    case ProbeVerdict::Radio:
        return text(TxtRadio).arg(result.ModelCode, ProbeBandText(result));
    case ProbeVerdict::Unknown:
        return text(TxtUnknown).arg(result.Reason);
    case ProbeVerdict::Garbage:
        return text(TxtGarbage);
    case ProbeVerdict::NoAnswer:
        return text(TxtNoAnswer);
    case ProbeVerdict::Busy:
        return text(TxtBusy);
    case ProbeVerdict::Refused:
        return text(TxtRefused).arg(result.Reason);
    case ProbeVerdict::Pending:
        break;
    }
    return {};
}

void PortDialog::FindRadio() {
    // The same button starts a search and, while one runs, stops it.
    if (Finding()) {
        StopFinding();
        return;
    }
    // Every listed port, the held ones and the stored one that is missing included (it may be
    // back), and a typed device. Of the numbered buttons, those of ports that exist.
    asked_.clear();
    for (int i = 0; i < ports_.size(); ++i) {
        // In the Numbered layout, unused buttons are skipped: only those enabled, checked or with
        // details are asked.
        if (layout_ == Layout::Listed || ports_[i]->isEnabled() || ports_[i]->isChecked() ||
            !details_[i].isEmpty())
            asked_ << portNames_[i];
    }
    if (edPath_) {
        const QString typed = CanonicalPortName(edPath_->text());
        // A typed device is asked once, even if a button already shows it.
        if (!typed.isEmpty() && !asked_.contains(typed))
            asked_ << typed;
    }
    // With nothing to ask, no search starts and the button keeps its caption.
    if (asked_.isEmpty())
        return;
    // Verdicts of an earlier search are dropped before the new one.
    for (int i = 0; i < heard_.size(); ++i)
        heard_[i].clear();
    finder_ = new RadioFinder(this);
    // The program's port is asked with the lines kept for it, as a read would open it.
    for (const QString& port : std::as_const(asked_)) {
        // A port for which KeptLines gives a non-default setting is asked with the stored
        // PortLines.
        if (!KeptLines(context_.Settings, port).IsDefault())
            finder_->SetLines(port, context_.Settings.PortLines);
    }
    connect(finder_, &RadioFinder::Finished, this, &PortDialog::FindDone);
    // The poll timer is the finder's child, so deleting the finder also stops the polling.
    findPoll_ = new QTimer(finder_);
    findPoll_->setInterval(kFindPollMs);
    connect(findPoll_, &QTimer::timeout, this, &PortDialog::ShowFindProgress);
    btnFind_->setText(SearchText(TxtStop));
    // The range is the number of asked ports; ShowFindProgress counts the results that are no
    // longer Pending.
    pbFind_->setRange(0, int(asked_.size()));
    pbFind_->setValue(0);
    pbFind_->show();
    lbFind_->clear();
    lbFind_->hide();
    findPoll_->start();
    // The search runs on its own and reports through Finished to FindDone.
    finder_->Find(asked_);
}

void PortDialog::ShowFindProgress() {
    // A tick that arrives after the finder has gone does nothing.
    if (!finder_)
        return;
    int done = 0;
    for (const ProbeResult& result : finder_->Results()) {
        if (result.Verdict != ProbeVerdict::Pending)
            ++done;
    }
    pbFind_->setValue(done);
}

void PortDialog::FindDone(const QList<ProbeResult>& results) {
    // deleteLater, as this runs from the finder's own signal.
    finder_->deleteLater();
    finder_ = nullptr;
    btnFind_->setText(SearchText(TxtFind));
    pbFind_->hide();
    QStringList found;
    QStringList lines;
    int radioIndex = -1;
    for (const ProbeResult& result : results) {
        const QString heard = VerdictText(result);
        // An index of -1 means the port has no button: the typed device.
        const int index = int(portNames_.indexOf(result.Port));
        if (index >= 0) {
            heard_[index] = heard;
            // Only listed ports have a note label; a numbered button shows the text as its
            // tooltip.
            if (index < notes_.size())
                notes_[index]->setText(PortNote(index));
            else
                ports_[index]->setToolTip(PortNote(index));
        } else {
            lines << result.Port + QStringLiteral(": ") + heard; // the typed device
        }
        if (result.Verdict == ProbeVerdict::Radio) {
            found << result.Port;
            radioIndex = index;
        }
    }
    // One radio found: its port becomes the choice, for Ok to keep.
    if (found.size() == 1 && radioIndex >= 0) {
        ports_[radioIndex]->setEnabled(true);
        ports_[radioIndex]->setChecked(true);
    } else if (found.size() == 1 && edPath_) {
        edPath_->setText(found.first());
    }
    // The summary's first line names the ports with a radio, or says none answered; the typed
    // device's verdict follows.
    lines.prepend(found.isEmpty() ? SearchText(TxtNoRadio)
                                  : SearchText(TxtFound).arg(found.join(QStringLiteral(", "))));
    lbFind_->setText(lines.join(QLatin1Char('\n')));
    lbFind_->show();
    emit FindFinished();
}

void PortDialog::StopFinding() {
    // The finder closes every port it opened as it goes.
    delete finder_;
    finder_ = nullptr;
    btnFind_->setText(SearchText(TxtFind));
    pbFind_->hide();
    lbFind_->setText(SearchText(TxtStopped));
    lbFind_->show();
    emit FindFinished();
}

QString PortDialog::ChosenPort() const {
    // A typed path wins over a checked button.
    if (edPath_) {
        QString typed = CanonicalPortName(edPath_->text());
        if (!typed.isEmpty())
            return typed;
    }
    return CheckedPort();
}

void PortDialog::Diagnose() {
    // A running search is stopped before Diagnose opens its own dialog.
    if (Finding())
        StopFinding();
    const QString port = ChosenPort();
    // An empty choice passes an empty list, which makes Diagnose check every port the system
    // lists.
    DiagnoseDialog dialog(context_, port.isEmpty() ? QStringList() : QStringList{port}, this);
    context_.Services.Run(dialog);
    // What answered on the chosen port is what Ok keeps with it.
    if (const std::optional<LineSetting> found = dialog.AnswerSetting(port)) {
        cbDtr_->setChecked(found->Dtr);
        cbRts_->setChecked(found->Rts);
    }
}

void PortDialog::AcceptChosenPort() {
    // The lines are stored from the boxes on every OK, whatever was chosen.
    context_.Settings.PortLines = LineSetting{cbDtr_->isChecked(), cbRts_->isChecked()};
    if (edPath_) {
        const QString typed = CanonicalPortName(edPath_->text());
        if (!typed.isEmpty()) {
            context_.Settings.PortName = typed;
            accept();
            return;
        }
    }
    // With no path typed and no button checked, the stored port name stays as it was.
    const QString chosen = CheckedPort();
    if (!chosen.isEmpty())
        context_.Settings.PortName = chosen;
    accept();
}

void PortDialog::btnCancelClick() {
    // Nothing from this window's controls is stored.
    reject();
}

} // namespace kx5n
