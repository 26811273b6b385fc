#pragma once
// What the main window hands its windows, for the window tests: the services whose slots a test
// fills with its doubles, and the context a window made on its own receives. Once MainFrmRig has
// started a main window, the services and context are that window's.

#include "LanguageCatalogue.h"
#include "MacType.h"
#include "ProgramStart.h"
#include "SysInfo.h"
#include "TALL.h"
#include "TLanguage.h"
#include "TestClock.h"
#include "app/MainWindow.h"
#include "common/ConfigDocument.h"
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
        alone_.reset();
        Standalone().services.Clock = TestClock();
        StartNewConfiguration(Standalone().document.Config(), kTestTime);
    }
    // The settings and language of a program in dir, for windows made on their own.
    void ReadProgramFolder(const QString& dir) {
        ProgramStart start = ReadProgramStart(dir);
        Standalone().settings = start.Settings;
        Standalone().catalogue = start.Language;
    }
    void TearDown() { alone_.reset(); }

    TUiServices& Services() { return Main() ? Main()->Services() : Standalone().services; }
    TUiContext Context() {
        if (Main())
            return Main()->Context();
        return {Standalone().document, Standalone().settings, Standalone().catalogue,
                Standalone().services};
    }

    // The program's settings the windows were handed, and their language's message table.
    ProgramSettings& AppSettings() { return Context().Settings; }
    const TLanguage& Messages() { return Context().Catalogue.Messages(); }
    // The language AppSettings name becomes the windows' (their messages; TranslateForm does
    // their texts).
    void LoadCurrentLanguage() {
        const LanguageCatalogue catalogue = LanguageCatalogue::Current(AppSettings());
        if (Main())
            Main()->SetCatalogue(catalogue);
        else
            Standalone().catalogue = catalogue;
    }

    // The document the windows edit, and its configuration.
    ConfigDocument& Doc() { return Context().Document; }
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
    virtual MainWindow* Main() const { return nullptr; }

private:
    // The services and document of windows made without a main window; made afresh after
    // TearDown when a test's data function asks for the messages.
    struct Alone {
        ProgramSettings settings;
        LanguageCatalogue catalogue;
        TUiServices services;
        ConfigDocument document{services, catalogue};
    };
    Alone& Standalone() {
        if (!alone_)
            alone_ = std::make_unique<Alone>();
        return *alone_;
    }
    std::unique_ptr<Alone> alone_;
};

} // namespace kx5n::test
