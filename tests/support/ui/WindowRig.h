#pragma once
// What the main window hands its windows, for the window tests: the services whose slots a test
// fills with its doubles, and the context a window made on its own receives. Once MainFrmRig has
// started a main window, the services and context are that window's.

#include "Globals.h"
#include "MacType.h"
#include "app/TfMainFrm.h"
#include "common/TDocument.h"
#include "common/UiContext.h"
#include "common/UiServices.h"

#include <QtTest>

#include <memory>
#include <utility>

namespace kx5n::test {

class WindowRig {
public:
    virtual ~WindowRig() = default;

    // Call from the test's init() and cleanup(): every test starts with empty slots.
    void SetUp() {
        alone_ = std::make_unique<Alone>();
        StartNewConfiguration(alone_->document.Config());
    }
    void TearDown() { alone_.reset(); }

    TUiServices& Services() { return Main() ? Main()->Services() : alone_->services; }
    TUiContext Context() {
        if (Main())
            return Main()->Context();
        return {alone_->document, gSettings, gCatalogue, alone_->services};
    }

    // The document the windows edit, and its configuration.
    TDocument& Doc() { return Context().Document; }
    TALL& All() { return Doc().Config(); }

    // The model with this code on its default band, with the user's limits set to lower..upper
    // MHz.
    void UseModel(const char* code, double lower, double upper) {
        const TMacType* model = KnownModels().FindByCode(QLatin1String(code));
        QVERIFY(model);
        SelectModelBand(All(), model->Code, model->DefaultBand,
                        KnownBands().CodeOf(model->DefaultBand), true);
        All().LowerLimit = lower;
        All().UpperLimit = upper;
    }

    void SetPortLayout(PortDialogLayout layout) { Services().PortLayout = layout; }
    void SetPortProbe(PortNamesProbe probe) { Services().PortNames = std::move(probe); }
    void SetDetailsProbe(PortDetailsProbe probe) { Services().PortDetails = std::move(probe); }
    void SetSystemProbe(PortNamesProbe probe) { Services().SystemPorts = std::move(probe); }
    void SetTonePickerRunner(DialogRunner runner) { Services().RunPicker = std::move(runner); }
    void SetFileDialogHandler(FileDialogHandler handler) {
        Services().FileDialog = std::move(handler);
    }

protected:
    // The main window whose services the windows share, if one has been started.
    virtual TfMainFrm* Main() const { return nullptr; }

private:
    // The services and document of windows made without a main window.
    struct Alone {
        TUiServices services;
        TDocument document{services, gCatalogue};
    };
    std::unique_ptr<Alone> alone_;
};

} // namespace kx5n::test
