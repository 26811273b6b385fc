#include "FileDialogs.h"

#include "LanguageCatalogue.h"
#include "ToolkitLanguage.h"
#include "UiContext.h"
#include "UiServices.h"
#include "WindowFit.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace kx5n {

namespace {

// The columns of the dialog's detail view, as the file system model numbers them.
enum FileColumn { fcName, fcSize, fcType, fcDate };

// Characters of the longest backup name ("20231114-221320-2_5N56_AB12345.dat") and of a date.
constexpr int kBackupNameWidth = 40;
constexpr int kDateWidth = 18;

// The toolkit writes sizes and dates in the system's locale and leaves "Folder" untranslated in
// some of its translations: this view of its model writes them in the program's language.
class LanguageFileModel : public QIdentityProxyModel {
public:
    LanguageFileModel(const QString& folder, const QLocale& locale, QObject* parent)
        : QIdentityProxyModel(parent), folder_(folder), locale_(locale) {}

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale& locale = locale_;
        switch (index.column()) {
        case fcSize:
            if (info.isFile())
                return locale.formattedDataSize(info.size());
            break;
        case fcType:
            if (info.isDir())
                return folder_;
            break;
        case fcDate:
            return locale.toString(info.lastModified(), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    QString folder_; // "Folder" in the program's language
    QLocale locale_;
};

// The toolkit names a file's type from the system's type database in the default locale's
// language. While a file dialog is open the default locale is the program's language; numbers
// typed elsewhere keep the default locale, so it is given back when the dialog is gone.
class DefaultLocaleScope {
public:
    explicit DefaultLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocaleScope() { QLocale::setDefault(saved_); }
    DefaultLocaleScope(const DefaultLocaleScope&) = delete;
    DefaultLocaleScope& operator=(const DefaultLocaleScope&) = delete;

private:
    const QLocale saved_;
};

// Names are sorted in descending order: backup names begin with the date and time.
void ListNewestFirst(QFileDialog& dialog) {
    dialog.setViewMode(QFileDialog::Detail);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr)
        return;
    view->setSortingEnabled(true);
    view->sortByColumn(fcName, Qt::DescendingOrder);
    view->header()->setSectionResizeMode(fcName, QHeaderView::ResizeToContents);
    // Wide enough for a whole name and the date beside it, within the screen.
    const QFontMetrics metrics(view->font());
    const int wanted = metrics.horizontalAdvance(QString(kBackupNameWidth, QLatin1Char('0'))) +
                       metrics.horizontalAdvance(QString(kDateWidth, QLatin1Char('0'))) +
                       dialog.sizeHint().width() / 2;
    int width = std::max(dialog.sizeHint().width(), wanted);
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width());
    dialog.resize(width, dialog.sizeHint().height());
}

QString RunDialog(const TUiContext& context, QWidget* parent, const QString& caption,
                  const QString& dir, bool save, const QString& filter, const QString& suffix,
                  FileListing listing = FileListing::Usual) {
    if (context.Services.FileDialog)
        return context.Services.FileDialog(save, caption, dir);

    // Made before the dialog, so that it outlives the dialog and the thread that reads the folder.
    const QLocale language = ToolkitLocale(context.Catalogue);
    const DefaultLocaleScope locale(language);
    QFileDialog dialog(parent, caption, dir, filter);
    // The toolkit's own dialog, so that its texts follow the program's language rather than the
    // desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setLocale(language);
    dialog.setProxyModel(
        new LanguageFileModel(context.Catalogue.Messages().FileFolder, language, &dialog));
    dialog.setDefaultSuffix(suffix);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The file commands ask "The file exists. Replace it?" themselves, in the
        // program's language; a second question from the dialog would ask twice.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (listing == FileListing::NewestFirst)
        ListNewestFirst(dialog);
    // The dialog's own first size can be more than a small screen, or a large scale, leaves; a
    // dialog that fits is centred on its parent when it opens. Its frame, not known before it is
    // shown, is taken to be as wide as its parent window's.
    QSize room = ScreenArea(&dialog).size();
    if (parent != nullptr) {
        const QWidget* top = parent->window();
        room -= top->frameGeometry().size() - top->size();
    }
    const QSize wanted = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    dialog.resize(wanted.boundedTo(room));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString DataFileFilter(const TUiContext& context) {
    return FileFilter(context.Catalogue.Messages().FilterData,
                      QString::fromLatin1(kDataFileSuffix));
}

} // namespace

QString FileFilter(const QString& kind, const QString& suffix) {
    return kind + QStringLiteral("(*.") + suffix + QLatin1Char(')');
}

QString GetOpenFileName(const TUiContext& context, QWidget* parent, const QString& caption,
                        const QString& dir, FileListing listing) {
    return RunDialog(context, parent, caption, dir, false, DataFileFilter(context),
                     QString::fromLatin1(kDataFileSuffix), listing);
}

QString GetSaveFileName(const TUiContext& context, QWidget* parent, const QString& caption,
                        const QString& dir) {
    return RunDialog(context, parent, caption, dir, true, DataFileFilter(context),
                     QString::fromLatin1(kDataFileSuffix));
}

QString GetSaveFileName(const TUiContext& context, QWidget* parent, const QString& caption,
                        const QString& dir, const QString& filter, const QString& suffix) {
    return RunDialog(context, parent, caption, dir, true, filter, suffix);
}

QString GetOpenFileName(const TUiContext& context, QWidget* parent, const QString& caption,
                        const QString& dir, const QString& filter, const QString& suffix) {
    return RunDialog(context, parent, caption, dir, false, filter, suffix);
}

} // namespace kx5n
