/*
 * Keeps the recent-file list and the main window layout in one INI file through a QSettings object
 * that this class owns. Each store first removes its whole key or group, rewrites it as a
 * QSettings array, and syncs to disk. Each read walks the same array back. Reads open and close
 * groups and arrays on the shared QSettings, so they are not const.
 */
#include "UserSettings.h"

#include <QDir>

namespace kx5n {

namespace {

const QString kRecentFiles = QStringLiteral("RecentFiles");
const QString kPath = QStringLiteral("Path");
const QString kLayout = QStringLiteral("MainWindow");
const QString kGeometry = QStringLiteral("Geometry");
const QString kTreeVisible = QStringLiteral("TreeVisible");
const QString kChildren = QStringLiteral("Children");
const QString kKind = QStringLiteral("Kind");
const QString kMaximized = QStringLiteral("Maximized");

} // namespace

QString DefaultUserSettingsFile() {
    // qEnvironmentVariable gives an empty string when the variable is unset, and an empty or
    // relative value fails the absolute check, so both cases fall back to the home folder.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/kx5n/kx5n.ini");
}

// An empty path stands for the default file; the INI format is used on every platform rather than
// the native store.
UserSettings::UserSettings(const QString& file)
    : settings_(std::make_unique<QSettings>(file.isEmpty() ? DefaultUserSettingsFile() : file,
                                            QSettings::IniFormat)) {}

UserSettings::~UserSettings() = default;

QString UserSettings::FileName() const {
    return settings_->fileName();
}

QStringList UserSettings::RecentFiles() {
    QStringList paths;
    // beginReadArray returns the stored size, which is 0 when the list was never stored, giving an
    // empty list.
    const int count = settings_->beginReadArray(kRecentFiles);
    for (int i = 0; i < count; ++i) {
        settings_->setArrayIndex(i);
        paths << settings_->value(kPath).toString();
    }
    settings_->endArray();
    return paths;
}

void UserSettings::StoreRecentFiles(const QStringList& paths) {
    // The array is written whole: a shorter list must not leave the old list's tail behind.
    settings_->remove(kRecentFiles);
    settings_->beginWriteArray(kRecentFiles, int(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        settings_->setArrayIndex(i);
        settings_->setValue(kPath, paths.at(i));
    }
    settings_->endArray();
    // Another copy of the program started later sees the list at once.
    settings_->sync();
}

std::optional<TWindowLayout> UserSettings::WindowLayout() {
    settings_->beginGroup(kLayout);
    std::optional<TWindowLayout> layout;
    // The main geometry marks a stored layout; without it the result stays empty even if other
    // keys exist.
    if (settings_->contains(kGeometry)) {
        layout.emplace();
        layout->Geometry = settings_->value(kGeometry).toByteArray();
        // A missing TreeVisible reads as shown, and a missing Maximized reads as not maximised.
        layout->TreeVisible = settings_->value(kTreeVisible, true).toBool();
        const int count = settings_->beginReadArray(kChildren);
        for (int i = 0; i < count; ++i) {
            settings_->setArrayIndex(i);
            layout->Children.append({settings_->value(kKind).toString(),
                                     settings_->value(kGeometry).toRect(),
                                     settings_->value(kMaximized, false).toBool()});
        }
        settings_->endArray();
    }
    settings_->endGroup();
    return layout;
}

void UserSettings::StoreWindowLayout(const TWindowLayout& layout) {
    // Removing the group first drops children beyond the new count, along with geometry keys that
    // a child no longer writes.
    settings_->remove(kLayout);
    settings_->beginGroup(kLayout);
    settings_->setValue(kGeometry, layout.Geometry);
    settings_->setValue(kTreeVisible, layout.TreeVisible);
    settings_->beginWriteArray(kChildren, int(layout.Children.size()));
    for (int i = 0; i < layout.Children.size(); ++i) {
        const TWindowLayout::Child& child = layout.Children.at(i);
        settings_->setArrayIndex(i);
        settings_->setValue(kKind, child.Kind);
        // An empty child geometry is not written, so reading it back gives an empty QRect from the
        // missing value.
        if (!child.Geometry.isEmpty())
            settings_->setValue(kGeometry, child.Geometry);
        settings_->setValue(kMaximized, child.Maximized);
    }
    settings_->endArray();
    settings_->endGroup();
    settings_->sync();
}

} // namespace kx5n
