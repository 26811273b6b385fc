#pragma once
// Driving an editor as a user does, for the window tests: finding its named controls, typing into
// them with the key filters in play, and the model and band a test starts from.

#include "Globals.h"
#include "MacType.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

namespace kx5n::test {

template <typename T> T* Find(QWidget* w, const char* name) {
    return w->findChild<T*>(QLatin1String(name));
}

// Types into an edit or a spin box the way a user does: selects what it holds, erases it, types
// text key by key (through the key filters) and ends with Enter.
inline void Type(QWidget* edit, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    else if (auto* spin = qobject_cast<QSpinBox*>(edit))
        spin->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The model with this code on its default band, with the user's limits set to lower..upper MHz.
inline void UseModel(const char* code, double lower, double upper) {
    const TMacType* model = gMacList.FindByCode(QLatin1String(code));
    QVERIFY(model);
    SelectModelBand(model->Code, model->DefaultBand, gFrqList.CodeOf(model->DefaultBand), true);
    gAll.LowerLimit = lower;
    gAll.UpperLimit = upper;
}

} // namespace kx5n::test
