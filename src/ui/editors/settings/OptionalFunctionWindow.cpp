#include "OptionalFunctionWindow.h"

#include "common/ScreenReader.h"
#include "common/TranslateForm.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>

namespace kx5n {

OptionalFunctionWindow::OptionalFunctionWindow(const TUiContext& context, QWidget* parent)
    : SettingsWindow(context, QStringLiteral("fOptFun"), QStringLiteral("Optional Function"),
                     parent) {
    AddRows();
    // Two hidden lists that no byte of the radio stands behind: never loaded, never stored.
    const QStringList thirtySteps = {
        QStringLiteral("Off"), QStringLiteral("30"),  QStringLiteral("60"), QStringLiteral("90"),
        QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("180")};
    const struct {
        const char* label;
        const char* caption;
        const char* list;
        QStringList entries;
        int tag;
    } unstored[] = {
        {"La13",
         "Epilogue",
         "cxRevTx",
         {QStringLiteral("OFF"), QStringLiteral("Type-1"), QStringLiteral("Type-2")},
         0},
        {"La11", "API  [Min]", "cxAPI", thirtySteps, kTagFirstOnly},
    };
    for (const auto& entry : unstored) {
        auto* label = new QLabel(QLatin1String(entry.caption), NeverShown(this));
        label->setObjectName(QLatin1String(entry.label));
        auto* list = new QComboBox(NeverShown(this));
        list->setObjectName(QLatin1String(entry.list));
        list->addItems(entry.entries);
        if (entry.tag != 0)
            list->setProperty("tag", entry.tag);
        label->setBuddy(list);
    }
}

} // namespace kx5n
