#pragma once
// An INI file: case-insensitive keys; other keys and comments survive a save. Files may be UTF-8
// (with or without a byte-order mark) or GBK: valid UTF-8 is read as UTF-8, anything else as GBK.

#include <QByteArray>
#include <QString>

#include <memory>

namespace kx5n {

class TIniFile {
public:
    // Loads path; a missing or unreadable file reads as empty.
    explicit TIniFile(const QString& path);
    // Reads contents as if they were the file at path; UpdateFile saves to path.
    TIniFile(const QString& path, const QByteArray& contents);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Whether the file has the section, however few keys it holds.
    bool HasSection(const QString& section) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    // The bytes UpdateFile writes: the file's own encoding, its byte-order mark kept.
    QByteArray Contents() const;
    // Saves the file in the encoding it was read in (UTF-8 for a new file). Throws FileError.
    void UpdateFile();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kx5n
