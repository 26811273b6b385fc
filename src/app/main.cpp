// The desktop program: the data module first, then the main window, then the event loop.
#include "Errors.h"
#include "Globals.h"
#include "QtMessages.h"
#include "app/ChildWindows.h"
#include "app/TfMainFrm.h"
#include "common/MessageBox.h"
#include "common/ToolkitLanguage.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QScreen>

int main(int argc, char* argv[]) {
    // The user meets messages in boxes; the toolkit's notes stay off the terminal that started
    // the program.
    kx5n::FilterQtMessages();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kx5n"));
    // The application title is not set as the toolkit's display name: that would be appended
    // to every window caption, which the windows set in full themselves.
    QApplication::setDesktopFileName(QStringLiteral("kx5n"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kx5n.png")));
    // Frequencies are shown and typed with the user's own decimal separator.
    QLocale::setDefault(QLocale::system());

    try {
        kx5n::InitDataModule(QCoreApplication::applicationDirPath());
        kx5n::ApplyToolkitLanguage(kx5n::gAll.LanguageName);
    } catch (const kx5n::Error& e) {
        // Settings that cannot be read leave the defaults; the program still starts.
        kx5n::ShowErrorBox(e.message());
    }
    kx5n::RegisterChildWindows();

    kx5n::TfMainFrm mainFrm;
    // Without a window manager "maximised" means nothing, so the window also takes the screen's
    // whole free area itself.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainFrm.setGeometry(screen->availableGeometry());
    mainFrm.showMaximized();
    return QApplication::exec();
}
