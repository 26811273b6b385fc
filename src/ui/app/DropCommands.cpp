// Files dropped on the main window: a data file opens as File > Open opens it, a channel CSV is
// imported as File > Import CSV imports it; anything else is refused with its name.
#include "MainWindow.h"

#include "LanguageCatalogue.h"
#include "TLanguage.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace kx5n {

namespace {

// By the name, as the open dialog lists them: a file of another kind named so is refused by the
// reader with its reason, as the open dialog's choice would be.
bool HasSuffix(const QString& path, const char* suffix) {
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// What was dropped as the refusal names it: file names, or the address of what is no file.
QString DroppedNames(const QList<QUrl>& urls) {
    QStringList names;
    for (const QUrl& url : urls)
        names << (url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName()
                                    : url.toDisplayString());
    return names.join(QStringLiteral(", "));
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Whatever is dropped is taken: what cannot be opened is named in a message, which says more
    // than a refusing cursor does.
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    const QList<QUrl> urls = mime->urls();
    const bool text = urls.isEmpty() && mime->hasText();
    if (urls.isEmpty() && !text)
        return;
    event->acceptProposedAction();
    // The drag source waits for the drop to end; the questions and the import's dialogs are
    // shown after it has.
    QTimer::singleShot(0, this, [this, urls, text] {
        RunGuarded([this, &urls, text] { OpenDropped(urls, text); });
    });
}

void MainWindow::OpenDropped(const QList<QUrl>& urls, bool text) {
    const QString path =
        urls.size() == 1 && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
    if (!path.isEmpty() && HasSuffix(path, "dat")) {
        if (QuerySave())
            OpenDataFile(path);
    } else if (!path.isEmpty() && HasSuffix(path, "csv")) {
        ImportCsvFile(path);
    } else {
        const QString what = text ? Messages().DropText : DroppedNames(urls);
        ShowMessageBox(services_, Messages().Caution, Messages().DropRefused.arg(what), kMsgInfo);
    }
}

} // namespace kx5n
