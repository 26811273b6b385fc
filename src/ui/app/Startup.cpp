#include "Startup.h"

#include "ChildWindows.h"
#include "Errors.h"
#include "MainWindow.h"
#include "ProgramStart.h"
#include "Recovery.h"
#include "common/ItemViewAccessible.h"
#include "common/MessageBox.h"
#include "common/ToolkitLanguage.h"
#include "common/UiServices.h"

#include <QGuiApplication>
#include <QScreen>

namespace kx5n {

std::unique_ptr<MainWindow> OpenMainWindow(const QString& programFolder, TUiServices services,
                                           const QString& dataFile) {
    ProgramStart start;
    bool read = false;
    try {
        start = ReadProgramStart(programFolder);
        read = true;
    } catch (const Error& e) {
        // Settings that cannot be read leave the defaults; the program still starts.
        ShowErrorBox(services, e.message());
    }
    InstallItemViewAccessibility();

    start.Settings.StateDir = StateFolder();
    auto mainFrm =
        std::make_unique<MainWindow>(start.Settings, start.Language, std::move(services));
    // The toolkit's texts follow the language of the settings that could be read.
    try {
        if (read)
            mainFrm->ApplyToolkitLanguage(start.Settings.LanguageName);
    } catch (const Error& e) {
        ShowErrorBox(mainFrm->Services(), e.message());
    }
    if (mainFrm->RestoreWindowGeometry()) {
        // As the user left it, maximised or not.
        mainFrm->show();
    } else {
        // Without a window manager "maximised" means nothing, so the window also takes the
        // screen's whole free area itself.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            mainFrm->setGeometry(screen->availableGeometry());
        mainFrm->showMaximized();
    }
    // Said once, over the window: a port or language the user set and no longer finds has a
    // reason, and the user learns it here.
    if (!start.Problems.isEmpty()) {
        const TLanguage& messages = start.Language.Messages();
        ShowMessageBox(mainFrm->Services(), messages.Caution,
                       StartupNotice(start.Settings, start.Problems, messages), kMsgInfo);
    }
    // Before anything else is opened: a file opened first would have the recovered changes
    // replace it, or be replaced by them.
    mainFrm->OfferRecovery();
    // Then the file the command line names, after the usual question when changes were just
    // recovered; last, so that a refusal of the file is the last thing said and the window is
    // there to carry it.
    if (!dataFile.isEmpty() && mainFrm->QuerySave())
        mainFrm->OpenDataFile(dataFile);
    return mainFrm;
}

} // namespace kx5n
