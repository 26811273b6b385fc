#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kx5n {

namespace {

// The path's last parts: count folders and the file name, joined as the path joins them.
QString PathTail(const QStringList& parts, qsizetype count) {
    return parts.mid(parts.size() - count - 1).join(QLatin1Char('/'));
}

} // namespace

QString RecentFileKey(const QString& path) {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

RecentFiles::RecentFiles(const QStringList& paths) {
    // Added oldest first, so that the newest ends on top and a repeat keeps its newest place.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
        if (!it->isEmpty())
            Add(*it);
    }
}

void RecentFiles::Add(const QString& path) {
    const QString key = RecentFileKey(path);
    paths_.removeAll(key);
    paths_.prepend(key);
    while (paths_.size() > kRecentFilesMost)
        paths_.removeLast();
}

void RecentFiles::Remove(const QString& path) {
    // A file that no longer exists has lost its canonical name: it is known by the one stored.
    if (paths_.removeAll(path) == 0)
        paths_.removeAll(RecentFileKey(path));
}

QStringList RecentFileLabels(const QStringList& paths) {
    QList<QStringList> parts;
    for (const QString& path : paths)
        parts << QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    QStringList labels;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QStringList& mine = parts.at(i);
        // The fewest folders that no other path of the same name ends in as well.
        qsizetype folders = 0;
        for (qsizetype j = 0; j < paths.size(); ++j) {
            const QStringList& other = parts.at(j);
            if (j == i || other.last() != mine.last() || paths.at(j) == paths.at(i))
                continue;
            qsizetype shared = 0;
            while (shared + 1 < mine.size() && shared + 1 < other.size() &&
                   mine.at(mine.size() - shared - 2) == other.at(other.size() - shared - 2))
                ++shared;
            folders = std::max(folders, shared + 1);
        }
        labels << (folders + 1 >= mine.size() ? paths.at(i) : PathTail(mine, folders));
    }
    return labels;
}

} // namespace kx5n
