/*
 * Asks where imported CSV rows go: the Location button, checked at first, or consecutive channels
 * starting at the spin box's value. SetLocationAvailable is called before the dialog runs and can
 * disable the Location choice, forcing renumbering. RenumberFrom reads the answer after the dialog
 * closes. UpdateControls runs on each toggle of rbRenumber and keeps the spin box enabled only
 * while that button is checked.
 */
#include "CsvImportDialog.h"

#include "ImageCodec.h"
#include "common/ConfigDocument.h"
#include "common/ScreenReader.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace kx5n {

CsvImportDialog::CsvImportDialog(const TUiContext& context, QWidget* parent)
    : FormDialog(context, parent) {
    setObjectName(QStringLiteral("fCsvImport"));
    setWindowTitle(QStringLiteral("Import CSV"));

    rbLocation =
        new QRadioButton(QStringLiteral("Into the channels that the file names (&Location)"), this);
    rbLocation->setObjectName(QStringLiteral("rbLocation"));
    rbLocation->setChecked(true);
    rbRenumber = new QRadioButton(QStringLiteral("Into consecutive channels from channel:"), this);
    rbRenumber->setObjectName(QStringLiteral("rbRenumber"));
    cxFirst = new QSpinBox(this);
    cxFirst->setObjectName(QStringLiteral("cxFirst"));
    // Links the box to rbRenumber by that button's objectName, through the kNameFrom property that
    // common/ScreenReader.h declares.
    cxFirst->setProperty(kNameFrom, QStringLiteral("rbRenumber"));
    cxFirst->setRange(1, kMemoryChannels);
    // The channel the user is on is where a block of rows most likely belongs.
    cxFirst->setValue(std::clamp(context_.Document.CurrentChannel(), 1, kMemoryChannels));
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* renumberRow = new QHBoxLayout;
    renumberRow->addWidget(rbRenumber);
    renumberRow->addWidget(cxFirst);
    renumberRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rbLocation);
    layout->addLayout(renumberRow);
    layout->addStretch();
    layout->addLayout(ButtonRow({btnOk, btnCancel}));

    connect(rbRenumber, &QRadioButton::toggled, this, &CsvImportDialog::UpdateControls);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called once by hand because the toggled connection fires only on a change, and the first
    // state (Location checked) must already disable the box.
    UpdateControls();
}

void CsvImportDialog::FormShow() {
    TranslateIfChosen(false);
}

void CsvImportDialog::SetLocationAvailable(bool available) {
    rbLocation->setEnabled(available);
    // Checking rbRenumber toggles it, which runs UpdateControls and enables the spin box. When
    // available is true the current choice is left as it is.
    if (!available)
        rbRenumber->setChecked(true);
}

std::optional<int> CsvImportDialog::RenumberFrom() const {
    if (!rbRenumber->isChecked())
        return std::nullopt;
    return cxFirst->value();
}

void CsvImportDialog::UpdateControls() {
    cxFirst->setEnabled(rbRenumber->isChecked());
}

} // namespace kx5n
