#pragma once
// The files opened or saved last, newest first, as File > Open Recent lists them, and the labels
// the menu shows for them. No widget: the main window keeps one and stores it in the user's
// settings (UserSettings).

#include <QString>
#include <QStringList>

namespace kx5n {

// The most files the list keeps; the menu numbers them 1 to 8.
inline constexpr int kRecentFilesMost = 8;

// The name a file is known by in the list: its canonical path while it exists (so that a link
// or "dir/../radio.dat" names the same file once), else its absolute, cleaned path.
QString RecentFileKey(const QString& path);

class RecentFiles {
public:
    RecentFiles() = default;
    // The list as it was stored, newest first; repeats and files beyond the most are dropped.
    explicit RecentFiles(const QStringList& paths);

    // path becomes the newest, also when it was in the list already.
    void Add(const QString& path);
    void Remove(const QString& path);
    void Clear() { paths_.clear(); }
    const QStringList& Paths() const { return paths_; }
    bool IsEmpty() const { return paths_.isEmpty(); }

private:
    QStringList paths_;
};

// What the menu shows for each of paths, in their order: the file name where no other path has
// that name, else the name with as many of its folders as tell it from the others of that name
// ("a/radio.dat" and "b/radio.dat"), the whole path when nothing shorter does.
QStringList RecentFileLabels(const QStringList& paths);

} // namespace kx5n
