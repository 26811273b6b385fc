#pragma once
// What belongs to the user rather than to the program's folder: the files opened last and the
// main window's layout. SysInfo.Ini beside the program holds the port and the language for
// every user of that copy; this file is the user's own, in the user's configuration folder.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kx5n {

// $XDG_CONFIG_HOME/kx5n/kx5n.ini, or ~/.config/kx5n/kx5n.ini where XDG_CONFIG_HOME is unset or
// not an absolute path (as the base directory rules ask).
QString DefaultUserSettingsFile();

// The main window as it was left: its geometry (QWidget::saveGeometry), whether the command
// tree showed, and its child windows, the active one last.
struct TWindowLayout {
    struct Child {
        QString Kind;   // the window's Edit menu item name, which stays when kinds are renumbered
        QRect Geometry; // in the workspace; empty when it was maximised or minimised
        bool Maximized = false;
    };
    QByteArray Geometry;
    bool TreeVisible = true;
    QList<Child> Children;
};

class UserSettings {
public:
    // file: where the settings are kept; empty for DefaultUserSettingsFile(). A file that does
    // not exist yet reads as empty and is made, with its folder, on the first store.
    explicit UserSettings(const QString& file = {});
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    QString FileName() const;

    // Newest first, as stored.
    QStringList RecentFiles();
    void StoreRecentFiles(const QStringList& paths);

    // Empty until a layout was stored.
    std::optional<TWindowLayout> WindowLayout();
    void StoreWindowLayout(const TWindowLayout& layout);

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace kx5n
