#pragma once
// An INI file: case-insensitive keys; other keys and comments survive a save. Files may be UTF-8
// (with or without a byte-order mark) or GBK: valid UTF-8 is read as UTF-8, anything else as GBK,
// unless UTF-8 reads more of its lines than GBK does: then it is a damaged UTF-8 file.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace kx5n {

// The first line of an INI file that cannot be read as it was meant: bytes that are not text in
// the file's encoding (shown as replacement characters), or a section name without its closing
// ']' (the line is kept as a comment, and the keys under it fall to the section before).
struct TIniDamage {
    enum class Kind { NotText, OpenSection };
    Kind What = Kind::NotText;
    int Line = 0;   // counted from 1 as an editor counts them ("\r\n" is one line end)
    QString Detail; // NotText: the file's encoding ("UTF-8", "GBK"); OpenSection: the section
                    // as the line gives it ("[TfMainFrm")
};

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
    // The first damaged line; none for a file read as it was meant.
    std::optional<TIniDamage> Damage() const;
    // The encoding the file is read and saved in: "UTF-8" or "GBK".
    QString EncodingName() const;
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
