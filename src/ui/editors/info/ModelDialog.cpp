#include "ModelDialog.h"

#include "Encodings.h"
#include "Errors.h"
#include "MacType.h"
#include "RadioInfo.h"
#include "TALL.h"
#include "TLanguage.h"
#include "common/FormControls.h"
#include "common/MessageBox.h"
#include "common/ScreenReader.h"
#include "common/TranslateForm.h"
#include "common/UiServices.h"
#include "editors/channels/ChannelControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace kx5n {

namespace {

const QSize kModelClientSize(342, 178);
// Whole MHz: the highest band ends at 520 MHz, so four digits are plenty.
constexpr int kMaxLimitTyped = 9999;
// The model table's second model repeats the first one's display name; the list shows each
// name once, and a name always stands for the first model that bears it.
constexpr int kRepeatedModel = 1;
constexpr quint8 kStandardBandFlag = 0xF0;
constexpr quint8 kBandIndexMask = 0x0F;

// A limit as the whole-number edits show it.
QString LimitText(double value) {
    return QString::number(std::lround(value));
}

// The number in a limit edit; none when it is empty (or, past its validator, unreadable).
std::optional<double> LimitValue(const QLineEdit* edit) {
    const QString typed = edit->text().trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    try {
        return ParseDecimal(typed);
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

} // namespace

ModelDialog::ModelDialog(const TUiContext& context, QWidget* parent) : FormDialog(context, parent) {
    setObjectName(QStringLiteral("fModel"));
    setWindowTitle(QStringLiteral("Model Information"));

    modelLabel = MakeLabel(this, "Label1", QStringLiteral("Model Type: "));
    bandLabel = MakeLabel(this, "Label2", QStringLiteral("Frequency: "));
    userBandLabel = MakeLabel(this, "Label3", QStringLiteral("User-Defined:"));
    limitDash = MakeLabel(this, "Label4", QStringLiteral("--------"));
    modelList = MakeList(this, "cbCopmut", {});
    cbPd = MakeList(this, "cbPd", {});
    // Model names and band texts read the same in every language.
    modelList->setProperty("tag", kTagNoTranslate);
    cbPd->setProperty("tag", kTagNoTranslate);
    const auto makeLimit = [this](const char* name) {
        QLineEdit* edit = MakeNumberEdit(this, name);
        edit->setValidator(new QIntValidator(0, kMaxLimitTyped, edit));
        return edit;
    };
    cxLow = makeLimit("cxLow");
    cxHigh = makeLimit("cxHigh");

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(modelLabel, 0, 0);
    grid->addWidget(modelList, 0, 1, 1, 3);
    grid->addWidget(bandLabel, 1, 0);
    grid->addWidget(cbPd, 1, 1, 1, 3);
    grid->addWidget(userBandLabel, 2, 0);
    grid->addWidget(cxLow, 2, 1);
    grid->addWidget(limitDash, 2, 2, Qt::AlignCenter);
    grid->addWidget(cxHigh, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    modelLabel->setBuddy(modelList);
    bandLabel->setBuddy(cbPd);
    userBandLabel->setBuddy(cxLow);
    cxHigh->setProperty(kNameFrom, QStringLiteral("Label3"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({btnOk, btnCancel}));
    setFixedSize(kModelClientSize);

    connect(modelList, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            ShowModelBands();
    });
    connect(cbPd, &QComboBox::currentIndexChanged, this, &ModelDialog::cbPdPropertiesChange);
    for (QLineEdit* edit : {cxLow, cxHigh})
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { cxLowPropertiesValidate(edit); });
    connect(btnOk, &QPushButton::clicked, this, &ModelDialog::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &ModelDialog::btnCancelClick);
}

QString ModelDialog::ChosenModelName() const {
    return modelList->currentText();
}

void ModelDialog::FormShow() {
    TranslateIfChosen(false);
    loading_ = true;
    QStringList names;
    KnownModels().GetNames(names);
    if (names.size() > kRepeatedModel)
        names.removeAt(kRepeatedModel);
    modelList->clear();
    modelList->addItems(names);
    const int model = modelList->findText(Config().ModelName);
    modelList->setCurrentIndex(model < 0 ? 0 : model);
    loading_ = false;
    ShowModelBands();

    const int band = cbPd->findText(
        KnownBands().TextOf(quint8((Config().BandCode & kBandIndexMask) | kStandardBandFlag)));
    cbPd->setCurrentIndex(band < 0 ? 0 : band);
    if (IsUserBand(Config().BandCode)) {
        cxLow->setText(LimitText(Config().LowerLimit));
        cxHigh->setText(LimitText(Config().UpperLimit));
    } else {
        cxLow->clear();
        cxHigh->clear();
    }
    ChoiceAccepted = false;
}

void ModelDialog::ShowModelBands() {
    const TMacType* model = KnownModels().FindByName(modelList->currentText());
    cbPd->clear();
    if (model) {
        cbPd->addItems(model->Bands);
        const int band = cbPd->findText(model->DefaultBand);
        cbPd->setCurrentIndex(band < 0 ? 0 : band);
    }
    // Also when the new list's first entry kept the index it had: the limits belong to the
    // band as it now is.
    cbPdPropertiesChange();
}

void ModelDialog::cbPdPropertiesChange() {
    cxLow->clear();
    cxHigh->clear();
}

void ModelDialog::cxLowPropertiesValidate(QLineEdit* edit) {
    const std::optional<double> value = LimitValue(edit);
    if (!value || cbPd->currentText().isEmpty())
        return;
    const double kept = ClampToBand(cbPd->currentText(), *value);
    if (LimitText(kept) != LimitText(*value))
        edit->setText(LimitText(kept));
}

void ModelDialog::btnOkClick() {
    // A limit typed and confirmed by Ok alone has not been checked against the band yet.
    cxLowPropertiesValidate(cxLow);
    cxLowPropertiesValidate(cxHigh);
    ChoiceAccepted = true;
    const QString band = cbPd->currentText();
    ChosenBandCode = KnownBands().CodeOf(band);
    const std::optional<double> low = LimitValue(cxLow);
    const std::optional<double> high = LimitValue(cxHigh);
    if (low && high) {
        if (const std::optional<UserBand> user = MakeUserBand(band, *low, *high)) {
            ChosenBandText = user->BandText;
            ChosenBandCode = user->BandCode;
        } else {
            ShowMessageBox(context_.Services, Messages().Confirmation, Messages().ErrRange,
                           kMsgInfo);
            ChoiceAccepted = false;
        }
    } else {
        // One limit alone is no range: the band as the list shows it.
        ChosenBandText = band;
    }
    if (ChoiceAccepted)
        accept();
}

void ModelDialog::btnCancelClick() {
    reject();
}

} // namespace kx5n
