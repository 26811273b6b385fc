#include "ChannelControls.h"

#include "Encodings.h"
#include "Errors.h"
#include "Globals.h"
#include "TfToneOption.h"
#include "common/EditorHost.h"
#include "common/TDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>

#include <utility>

namespace kx5n {

namespace {

PickerRunner& PickerSlot() {
    static PickerRunner runner;
    return runner;
}

} // namespace

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    return list;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QString Flag(bool checked) {
    return checked ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
}

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool DropKey(KeySet set, const QKeyEvent* key) {
    // Editing, moving and shortcuts carry no text or a control character: they always pass.
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    const bool digitOrPoint = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                              c == QLatin1Char('.') || c == QLocale().decimalPoint().at(0);
    switch (set) {
    case KeySet::Frequency:
        return !digitOrPoint;
    case KeySet::Tone:
        return !(digitOrPoint || QStringLiteral("DINdin").contains(c));
    case KeySet::Name:
        break;
    }
    const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return !(letter || digit || QStringLiteral(" *+-").contains(c));
}

std::optional<int> ToneListPosition(const QComboBox* list, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    int position = list->findText(text, Qt::MatchFixedString);
    if (position < 0)
        position = list->findText(CheckToneText(text), Qt::MatchFixedString);
    if (position < 0)
        return std::nullopt;
    return position;
}

std::optional<int> PickTone(QWidget* parent) {
    TfToneOption picker(parent);
    if (PickerSlot())
        PickerSlot()(picker);
    else
        picker.exec();
    return picker.ChosenTone();
}

void SetTonePickerRunner(PickerRunner runner) {
    PickerSlot() = std::move(runner);
}

BandCheck CheckBand(const QString& text) {
    double f = 0;
    try {
        f = ParseDecimal(text.trimmed());
    } catch (const ConvertError&) {
        return {BandCheck::NotNumber, 0};
    }
    if (f > gAll.UpperLimit)
        return {BandCheck::Above, gAll.UpperLimit};
    if (f < gAll.LowerLimit)
        return {BandCheck::Below, gAll.LowerLimit};
    return {BandCheck::InBand, f};
}

void CommitEdit(const QString& label, const std::function<void()>& store) {
    if (TEditorHost* host = EditorHost())
        host->Document().Edit(label, store);
}

} // namespace kx5n
