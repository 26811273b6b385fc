#pragma once
// The desktop program's start after the application object exists: the data module, the
// toolkit's language, the editors' factories and the main window, shown as the user left it
// (maximised the first time). The program entry and the start-up benchmark run the same steps.

#include "common/UiServices.h"

#include <QString>

#include <memory>

namespace kx5n {

class MainWindow;

// The program's folder holds SysInfo.Ini and the language files. A file among them that could
// not be used is named in one message box, with the reason, once the window shows. The main
// window is handed services (a test's doubles; the real ones when empty). A data file named by
// dataFile is opened once the window shows and has said what it had to say at start-up; one that
// cannot be opened is refused with the usual message and the window keeps a new configuration.
std::unique_ptr<MainWindow> OpenMainWindow(const QString& programFolder, TUiServices services = {},
                                           const QString& dataFile = {});

} // namespace kx5n
