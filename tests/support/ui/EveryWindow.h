#pragma once
// One of each window and dialog of the program but the port dialog (whose layout a test
// chooses), made at once for the tests that walk them all: language keys, screen-reader names.

#include "app/TfCompare.h"
#include "app/TfCsvImport.h"
#include "app/TfCsvReport.h"
#include "app/TfFrmAbout.h"
#include "app/TfSetLanguage.h"
#include "editors/channels/TfBatch.h"
#include "editors/channels/TfChInfo.h"
#include "editors/channels/TfFreqEdit.h"
#include "editors/channels/TfInfoEdit.h"
#include "editors/channels/TfToneOption.h"
#include "editors/info/TfInfoMsg.h"
#include "editors/info/TfModel.h"
#include "editors/settings/TfFmFun.h"
#include "editors/settings/TfKeyFun.h"
#include "editors/settings/TfOptFun.h"
#include "editors/settings/TfScanFun.h"
#include "editors/settings/TfVoxFun.h"
#include "link/TfReadRadio.h"
#include "link/TfTestFrequency.h"
#include "link/TfWriteRadio.h"

#include <QList>
#include <QWidget>

namespace kx5n::test {

struct EveryWindow {
    explicit EveryWindow(const TUiContext& context)
        : read(context), write(context), language(context), about(context), tone(context),
          freq(context), grid(context), form(context), batch(context), info(context),
          model(context), test(context), optional(context), keys(context), vox(context),
          scan(context), fm(context), csvImport(context), csvReport(context),
          compare(context, QStringLiteral("b.dat"), QStringList{}) {}

    TfReadRadio read;
    TfWriteRadio write;
    TfSetLanguage language;
    TfFrmAbout about;
    TfToneOption tone;
    TfFreqEdit freq;
    TfChInfo grid;
    TfInfoEdit form;
    TfBatch batch;
    TfInfoMsg info;
    TfModel model;
    TfTestFrequency test;
    TfOptFun optional;
    TfKeyFun keys;
    TfVoxFun vox;
    TfScanFun scan;
    TfFmFun fm;
    TfCsvImport csvImport;
    TfCsvReport csvReport;
    TfCompare compare;

    QList<QWidget*> All() {
        return {&read, &write, &language, &about,     &tone,      &freq,     &grid,
                &form, &batch, &info,     &model,     &test,      &optional, &keys,
                &vox,  &scan,  &fm,       &csvImport, &csvReport, &compare};
    }
};

} // namespace kx5n::test
