// The desktop program: the data module first, then the main window, then the event loop.
#include "QtMessages.h"
#include "app/Startup.h"
#include "app/TfMainFrm.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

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

    const auto mainFrm = kx5n::OpenMainWindow(QCoreApplication::applicationDirPath());
    return QApplication::exec();
}
