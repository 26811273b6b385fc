#pragma once
// An INI file: case-insensitive keys; other keys and comments survive a save. Files may be UTF-8
// (with or without a byte-order mark) or GBK: valid UTF-8 is read as UTF-8, anything else as GBK.

#include <QString>

#include <memory>

namespace kx5n {

class TIniFile {
public:
    // Loads path; a missing or unreadable file reads as empty.
    explicit TIniFile(const QString& path);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Saves the file in the encoding it was read in (UTF-8 for a new file). Throws FileError.
    void UpdateFile();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kx5n
