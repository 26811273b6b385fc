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

std::unique_ptr<MainWindow> OpenMainWindow(const QString& programFolder, TUiServices services) {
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
    // Without a window manager "maximised" means nothing, so the window also takes the screen's
    // whole free area itself.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainFrm->setGeometry(screen->availableGeometry());
    mainFrm->showMaximized();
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
    return mainFrm;
}

} // namespace kx5n
