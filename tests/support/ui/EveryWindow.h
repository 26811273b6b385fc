/*
 * Builds one of each listed window and dialog as members of a single struct, all from the same UI
 * context, and lists them as plain widgets so that a test can walk every one in a loop. The
 * widgets live exactly as long as the struct, so the pointers that All() hands out hold only while
 * it does.
 */
#pragma once
// One of each window and dialog of the program but the port dialog (whose layout a test
// chooses), made at once for the tests that walk them all: language keys, screen-reader names.

#include "app/AboutDialog.h"
#include "app/CompareDialog.h"
#include "app/CsvImportDialog.h"
#include "app/CsvReportDialog.h"
#include "app/LanguageDialog.h"
#include "editors/channels/BatchEditWindow.h"
#include "editors/channels/ChannelFormWindow.h"
#include "editors/channels/ChannelGridWindow.h"
#include "editors/channels/FrequencyChannelWindow.h"
#include "editors/channels/TonePickerDialog.h"
#include "editors/info/ModelDialog.h"
#include "editors/info/RadioInfoWindow.h"
#include "editors/settings/FmRadioWindow.h"
#include "editors/settings/KeyFunctionWindow.h"
#include "editors/settings/OptionalFunctionWindow.h"
#include "editors/settings/ScanWindow.h"
#include "editors/settings/VoxFunctionWindow.h"
#include "link/ReadRadioDialog.h"
#include "link/TestFrequencyDialog.h"
#include "link/WriteRadioDialog.h"

#include <QList>
#include <QWidget>

namespace kx5n::test {

struct EveryWindow {
    // CompareDialog alone takes more than the context; it is given a fixed file name and an empty
    // list.
    explicit EveryWindow(const TUiContext& context)
        : read(context), write(context), language(context), about(context), tone(context),
          freq(context), grid(context), form(context), batch(context), info(context),
          model(context), test(context), optional(context), keys(context), vox(context),
          scan(context), fm(context), csvImport(context), csvReport(context),
          compare(context, QStringLiteral("b.dat"), QStringList{}) {}

    // Members are built in this order and destroyed in reverse; the initialiser list above follows
    // the same order.
    ReadRadioDialog read;
    WriteRadioDialog write;
    LanguageDialog language;
    AboutDialog about;
    TonePickerDialog tone;
    FrequencyChannelWindow freq;
    ChannelGridWindow grid;
    ChannelFormWindow form;
    BatchEditWindow batch;
    RadioInfoWindow info;
    ModelDialog model;
    TestFrequencyDialog test;
    OptionalFunctionWindow optional;
    KeyFunctionWindow keys;
    VoxFunctionWindow vox;
    ScanWindow scan;
    FmRadioWindow fm;
    CsvImportDialog csvImport;
    CsvReportDialog csvReport;
    CompareDialog compare;

    // Twenty pointers, one for each member; a window added above must also be added here, or the
    // tests that walk All() never see it.
    QList<QWidget*> All() {
        return {&read, &write, &language, &about,     &tone,      &freq,     &grid,
                &form, &batch, &info,     &model,     &test,      &optional, &keys,
                &vox,  &scan,  &fm,       &csvImport, &csvReport, &compare};
    }
};

} // namespace kx5n::test
