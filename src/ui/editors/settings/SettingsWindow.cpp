#include "SettingsWindow.h"

#include "LanguageCatalogue.h"
#include "ProgramSettings.h"
#include "SettingsTable.h"
#include "TALL.h"
#include "common/ConfigDocument.h"
#include "common/FormControls.h"
#include "common/ScreenReader.h"
#include "common/TranslateForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace kx5n {

namespace {
constexpr int kMinimumWidth = 260;
} // namespace

SettingsWindow::SettingsWindow(const TUiContext& context, const QString& formName,
                               const QString& caption, QWidget* parent)
    : ChildForm(context, parent) {
    setObjectName(formName);
    setWindowTitle(caption);
    // Wide enough for the caption in the frame's title bar.
    setMinimumWidth(kMinimumWidth);
    for (const TSettingRow& row : SettingsTable()) {
        if (row.Form != formName)
            continue;
        TSettingControl control;
        control.Row = &row;
        // A byte the window keeps but does not show still has its list, for its value and texts.
        QWidget* holder = row.Visible ? this : NeverShown(this);
        control.Label = new QLabel(row.Caption, holder);
        control.Label->setObjectName(row.Label);
        control.List = new QComboBox(holder);
        control.List->setObjectName(row.List);
        if (row.Tag != 0)
            control.List->setProperty("tag", row.Tag);
        // A key-code list is made from the master list when loading.
        if (row.Kind != SettingKind::KeyCode)
            control.List->addItems(row.Entries);
        control.Label->setBuddy(control.List);
        controls_.append(control);
    }
    // The window shows its lists in the order its report prints them, then those it does not
    // print, by offset.
    const auto place = [](const TSettingControl& control) {
        const int rank = control.Row->ReportRank;
        return rank == 0 ? std::numeric_limits<int>::max() : rank;
    };
    std::stable_sort(controls_.begin(), controls_.end(),
                     [place](const TSettingControl& a, const TSettingControl& b) {
                         return place(a) < place(b);
                     });
    for (const TSettingControl& control : std::as_const(controls_)) {
        connect(control.List, &QComboBox::currentIndexChanged, this,
                [this, control] { ListChange(control); });
    }

    body_ = new QVBoxLayout;
    btnCancel = new QPushButton(QStringLiteral("&Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &ChildForm::CloseFrame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body_);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

QLabel* SettingsWindow::AddTitle(const char* name, const QString& caption) {
    auto* title = new QLabel(caption, this);
    title->setObjectName(QLatin1String(name));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    body_->addWidget(title);
    body_->addSpacing(6);
    return title;
}

void SettingsWindow::PlaceRows(QGridLayout* grid) const {
    int row = grid->count() == 0 ? 0 : grid->rowCount();
    // The lists are made in the order of their bytes but shown in the report's order: Tab goes
    // down the rows as shown.
    QList<QWidget*> shown;
    for (const TSettingControl& control : controls_) {
        if (!control.Row->Visible)
            continue;
        grid->addWidget(control.Label, row, 0);
        grid->addWidget(control.List, row, 1);
        shown << control.List;
        ++row;
    }
    TabInOrder(shown);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1);
}

void SettingsWindow::AddRows() {
    auto* grid = new QGridLayout;
    PlaceRows(grid);
    body_->addLayout(grid);
}

void SettingsWindow::FormShow() {
    PlaceInWorkspace();
    LoadSettings();
}

void SettingsWindow::LoadSettings() {
    const QScopedValueRollback loading(loading_, true);
    TranslateIfChosen(this, context_.Settings, context_.Catalogue, true);
    FillKeyLists();
    SetupControls();
    ShowSettings();
}

void SettingsWindow::FillKeyLists() {
    // Rebuilt from the master list in the current language, without the function a key may not
    // take. Both keys number their functions by the one master list, whose texts no control shows.
    for (TSettingControl& control : controls_) {
        if (control.Row->Kind != SettingKind::KeyCode)
            continue;
        control.Codes = context_.Catalogue.Texts(objectName())
                            .Items(control.Row->CodeList, control.Row->Entries);
        control.List->clear();
        for (int i = 0; i < control.Codes.size(); ++i) {
            if (i != kKeyLeftOutCode)
                control.List->addItem(control.Codes.at(i));
        }
    }
}

void SettingsWindow::ShowSettings() {
    const QScopedValueRollback loading(loading_, true);
    for (const TSettingControl& control : std::as_const(controls_)) {
        const TSettingRow& row = *control.Row;
        const int value = Config().Image[At(row.Offset)];
        if (control.Row->Kind == SettingKind::KeyCode) {
            const int position =
                value < control.Codes.size() ? control.List->findText(control.Codes.at(value)) : -1;
            // The function the list leaves out shows as its first entry.
            control.List->setCurrentIndex(std::max(position, 0));
        } else {
            control.List->setCurrentIndex(value < control.List->count() ? value : -1);
        }
        if (row.EnabledBy != 0)
            control.List->setEnabled(Config().Image[At(row.EnabledBy)] != 0);
    }
}

void SettingsWindow::StoreSettings() {
    for (const TSettingControl& control : std::as_const(controls_)) {
        const int position = control.List->currentIndex();
        // A byte the list has no entry for stays as it is, whatever else the user changes.
        if (position < 0)
            continue;
        int value = position;
        if (control.Row->Kind == SettingKind::KeyCode)
            value = std::max(0, int(control.Codes.indexOf(control.List->currentText())));
        StoreSetting(Config(), control.Row->Offset, value);
    }
}

void SettingsWindow::ListChange(const TSettingControl& control) {
    if (loading_)
        return;
    Commit(control.Label->text().trimmed() + QLatin1Char(' ') + control.List->currentText(),
           [this] { StoreSettings(); });
}

void SettingsWindow::Commit(const QString& label, const std::function<void()>& store) {
    context_.Document.Edit(label, store);
    // Stored or refused: show the image as it stands.
    ShowSettings();
}

} // namespace kx5n
