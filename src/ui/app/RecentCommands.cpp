// File > Open Recent: the files opened or saved last, kept in the user's settings.
#include "MainWindow.h"

#include "LanguageCatalogue.h"
#include "TLanguage.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace kx5n {

void MainWindow::CreateRecentMenu(QMenu* file) {
    recentMenu_ = new QMenu(QStringLiteral("Open &Recent"), this);
    recentMenu_->setObjectName(QStringLiteral("nRecent"));
    // Under Open, where the user looks for a file to open.
    file->insertMenu(Action(Command::Save), recentMenu_);
    auto* clear = new QAction(QStringLiteral("&Clear Menu"), this);
    clear->setObjectName(QStringLiteral("nClearRecent"));
    const QString hint = QStringLiteral("Clear the list of recent files");
    clear->setStatusTip(hint);
    clear->setToolTip(hint);
    connect(clear, &QAction::triggered, this,
            [this] { RunGuarded([this] { ClearRecentFiles(); }); });
    ShowRecentFiles();
}

void MainWindow::ShowRecentFiles() {
    // The Clear Menu action stays (the language file names its text); the entries are made anew.
    QAction* clear = findChild<QAction*>(QStringLiteral("nClearRecent"));
    for (QAction* entry : recentMenu_->actions()) {
        recentMenu_->removeAction(entry);
        if (entry != clear)
            entry->deleteLater();
    }
    const QStringList& paths = recent_.Paths();
    const QStringList labels = RecentFileLabels(paths);
    for (int i = 0; i < paths.size(); ++i) {
        QString label = labels.at(i);
        // An ampersand of the name is shown, not taken as the entry's accelerator.
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(label), recentMenu_);
        const QString path = paths.at(i);
        entry->setStatusTip(QDir::toNativeSeparators(path));
        entry->setToolTip(entry->statusTip());
        connect(entry, &QAction::triggered, this,
                [this, path] { RunGuarded([this, path] { OpenRecent(path); }); });
        recentMenu_->addAction(entry);
    }
    recentMenu_->addSeparator();
    recentMenu_->addAction(clear);
    recentMenu_->setToolTipsVisible(true);
    recentMenu_->setEnabled(!recent_.IsEmpty());
}

void MainWindow::AddRecent(const QString& path) {
    recent_.Add(path);
    user_.StoreRecentFiles(recent_.Paths());
    ShowRecentFiles();
}

void MainWindow::ClearRecentFiles() {
    recent_.Clear();
    user_.StoreRecentFiles(recent_.Paths());
    ShowRecentFiles();
}

void MainWindow::OpenRecent(const QString& path) {
    // Asked before the save question: saving first and then learning that the file is gone
    // would be a question for nothing.
    if (!QFileInfo(path).isFile()) {
        recent_.Remove(path);
        user_.StoreRecentFiles(recent_.Paths());
        ShowRecentFiles();
        ShowMessageBox(services_, Messages().Caution,
                       Messages().RecentMissing.arg(QDir::toNativeSeparators(path)), kMsgInfo);
        return;
    }
    if (!QuerySave())
        return;
    OpenDataFile(path);
}

} // namespace kx5n
