/*
 * Builds the port-choice window in one of two layouts, picked when the window is made. In the
 * numbered layout, twenty buttons are made disabled in the constructor, and each show enables
 * those whose number the probe reports and checks the stored port. In the listed layout, buttons
 * are made on show from the probe's names, one per distinct canonical name, beside a device-path
 * edit. Typing in the edit unchecks the buttons, and checking a button clears the edit. Ok stores
 * the typed path if there is one, otherwise the checked button's entry in portNames_, which is
 * appended in step with ports_.
 */
#include "TfSetPort.h"

#include "Globals.h"
#include "PortProbe.h"
#include "common/TranslateForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace kx5n {

namespace {

// Count of numbered buttons, and the highest PortNumber that maps to one of them.
constexpr int kNumberedPorts = 20;
// The grid fills column by column: index 7 lands in row 2 of column 1.
constexpr int kRowsPerColumn = 5;

// A function-local static shared by every window; an empty function means the real port list is
// used.
TfSetPort::PortProbe& Probe() {
    static TfSetPort::PortProbe probe;
    return probe;
}

// Empty means PlatformLayout decides; only the constructor reads it, so a change affects windows
// made afterwards.
std::optional<TfSetPort::Layout>& LayoutOverride() {
    static std::optional<TfSetPort::Layout> layout;
    return layout;
}

// A set probe wins; otherwise the list comes from ListSerialPorts.
QStringList RunProbe() {
    if (Probe())
        return Probe()();
    QStringList list;
    ListSerialPorts(&list);
    return list;
}

} // namespace

// Trims, then turns "com" plus digits, in any case, into "COM" plus the parsed number, so " com03
// " gives "COM3". Any other text is only trimmed, and blank input gives an empty name.
QString CanonicalPortName(const QString& name) {
    static const QRegularExpression comName(QStringLiteral("^com([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString trimmed = name.trimmed();
    const QRegularExpressionMatch m = comName.match(trimmed);
    if (m.hasMatch())
        return QStringLiteral("COM") + QString::number(m.captured(1).toInt());
    return trimmed;
}

// No prefix check: characters at positions 3 to 5 are parsed, so "COM12" gives 12, "COM5x" gives 0
// and "/dev/ttyS0" gives 0.
int PortNumber(const QString& name) {
    bool ok = false;
    const int n = name.mid(3, 3).toInt(&ok);
    return ok ? n : 0;
}

// Decided at compile time; SetLayout overrides it for windows made later.
TfSetPort::Layout TfSetPort::PlatformLayout() {
#ifdef Q_OS_WIN
    return Layout::Numbered;
#else
    return Layout::Listed;
#endif
}

void TfSetPort::SetPortProbe(PortProbe probe) {
    Probe() = std::move(probe);
}
void TfSetPort::SetLayout(Layout layout) {
    LayoutOverride() = layout;
}
void TfSetPort::ResetSeams() {
    Probe() = nullptr;
    LayoutOverride().reset();
}

// layout_ is fixed here for the window's life; FormShow and the Fill methods branch on it.
TfSetPort::TfSetPort(QWidget* parent)
    : TFormDialog(parent), layout_(LayoutOverride().value_or(PlatformLayout())) {
    setObjectName(QStringLiteral("fSetPort"));
    setWindowTitle(QStringLiteral("Communication Port"));

    cxPort_ = new QGroupBox(QStringLiteral("Port"), this);
    cxPort_->setObjectName(QStringLiteral("cxPort"));
    auto* groupLayout = new QVBoxLayout(cxPort_);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(16);
    groupLayout->addLayout(grid_);

    // The probe's list lives in a combo box that is never shown; its label's caption is the
    // prefix of the numbered buttons' captions after a translation.
    lbName_ = new QLabel(QStringLiteral("Port:"), this);
    lbName_->setObjectName(QStringLiteral("lbName"));
    lbName_->hide();
    cbCom_ = new QComboBox(this);
    cbCom_->setObjectName(QStringLiteral("cbCom"));
    cbCom_->setProperty("tag", kTagNoTranslate);
    cbCom_->hide();

    // Buttons stay disabled until FormShow's probe finds their port. portNames_ grows in step with
    // ports_, which btnOKClick relies on to map a checked index to a name.
    if (layout_ == Layout::Numbered) {
        for (int n = 1; n <= kNumberedPorts; ++n) {
            QRadioButton* button = AddPortButton(QStringLiteral("COM%1").arg(n), n - 1);
            button->setEnabled(false);
            portNames_ << QStringLiteral("COM%1").arg(n);
        }
    } else {
        // edPath_ exists before any listed button is made (those come in FillListed), so every
        // listed button gets the handler that clears the edit.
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
            // Blank or whitespace-only text leaves the buttons alone. An auto-exclusive radio
            // button that is checked ignores setChecked(false), so exclusivity is dropped around
            // the uncheck. textEdited fires only on user edits, so the edit's clear() from a
            // button's toggle does not loop back here.
            if (text.trimmed().isEmpty())
                return;
            for (QRadioButton* button : std::as_const(ports_)) {
                button->setAutoExclusive(false);
                button->setChecked(false);
                button->setAutoExclusive(true);
            }
        });
    }

    btnOK_ = new QPushButton(QStringLiteral("&OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK_, &QPushButton::clicked, this, &TfSetPort::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfSetPort::btnCancelClick);

    // SetFixedSize lets the window grow when FillListed adds buttons on show.
    auto* main = new QVBoxLayout(this);
    main->addWidget(cxPort_);
    main->addLayout(ButtonRow({btnOK_, btnCancel_}));
    main->setSizeConstraint(QLayout::SetFixedSize);
}

TfSetPort::~TfSetPort() = default;

// Object names count from cxPort1 by index; listed callers pass ports_.size(), so names and grid
// cells continue after earlier buttons.
QRadioButton* TfSetPort::AddPortButton(const QString& caption, int index) {
    auto* button = new QRadioButton(caption, cxPort_);
    button->setObjectName(QStringLiteral("cxPort%1").arg(index + 1));
    grid_->addWidget(button, index % kRowsPerColumn, index / kRowsPerColumn);
    // Only the listed layout has an edit to clear; numbered buttons get no connection.
    if (edPath_)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                edPath_->clear();
        });
    ports_ << button;
    return button;
}

// Translation runs first because it can change lbName_'s text and the window title, which the
// following lines copy.
void TfSetPort::FormShow() {
    TranslateIfChosen(true);
    // A translated window numbers its buttons after the hidden label's caption; the first
    // language keeps the "COMn" captions the buttons were made with.
    if (gAll.LanguageIndex > 0 && layout_ == Layout::Numbered) {
        for (int n = 1; n <= ports_.size(); ++n)
            ports_[n - 1]->setText(lbName_->text() + QString::number(n));
    }
    cxPort_->setTitle(windowTitle());

    // The probe runs on every show; the hidden combo box holds its raw list.
    const QStringList found = RunProbe();
    cbCom_->clear();
    cbCom_->addItems(found);
    if (layout_ == Layout::Numbered)
        FillNumbered(found);
    else
        FillListed(found);
}

// Names that are not numbered, or fall outside 1 to 20, are ignored: "COM21" gives 21 and enables
// nothing.
void TfSetPort::FillNumbered(const QStringList& found) {
    for (const QString& name : found) {
        const int n = PortNumber(name);
        if (n >= 1 && n <= kNumberedPorts)
            ports_[n - 1]->setEnabled(true);
    }
    // The stored port is shown even when the probe did not find it (checked but disabled),
    // so the user sees what the read and write windows will try.
    const int stored = PortNumber(gAll.PortName);
    if (stored >= 1 && stored <= kNumberedPorts)
        ports_[stored - 1]->setChecked(true);
}

// Names are compared in canonical form, so "com3" and "COM3" make one button. Empty names and
// names already present are skipped, which also keeps a repeated show from adding duplicates. A
// stored port that was not found is appended checked but disabled; an empty stored name adds
// nothing.
void TfSetPort::FillListed(const QStringList& found) {
    const QString stored = CanonicalPortName(gAll.PortName);
    bool storedFound = false;
    for (const QString& name : found) {
        const QString port = CanonicalPortName(name);
        if (port.isEmpty() || portNames_.contains(port))
            continue;
        QRadioButton* button = AddPortButton(port, int(ports_.size()));
        portNames_ << port;
        if (port == stored) {
            button->setChecked(true);
            storedFound = true;
        }
    }
    if (!stored.isEmpty() && !storedFound) {
        QRadioButton* button = AddPortButton(stored, int(ports_.size()));
        portNames_ << stored;
        button->setChecked(true);
        button->setEnabled(false);
    }
}

// A non-blank typed path wins over any checked button and is stored canonical, so "com7" is saved
// as "COM7". With nothing typed and no button checked, PortName keeps its value, yet the dialog
// still accepts.
void TfSetPort::btnOKClick() {
    if (edPath_) {
        const QString typed = CanonicalPortName(edPath_->text());
        if (!typed.isEmpty()) {
            gAll.PortName = typed;
            accept();
            return;
        }
    }
    // Index i names the same port in both lists because AddPortButton and the append to portNames_
    // always happen together.
    for (int i = 0; i < ports_.size(); ++i) {
        if (ports_[i]->isChecked()) {
            gAll.PortName = portNames_[i];
            break;
        }
    }
    accept();
}

void TfSetPort::btnCancelClick() {
    reject();
}

} // namespace kx5n
