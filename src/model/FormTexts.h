#pragma once
// A window's texts in the current language, read from the language file by the names of its
// components, as TranslateForm gives them to the window itself: what prints a window's texts
// without the window (the report, the channel list) reads them here, so both say the same.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kx5n {

class TIniFile;

class TFormTexts {
public:
    // section: the window's objectName. The first language reads no file: its texts are the
    // ones the windows carry.
    explicit TFormTexts(const QString& section);
    // The texts of the language named languageName, whichever is current.
    TFormTexts(const QString& section, const QString& languageName);
    ~TFormTexts();
    TFormTexts(const TFormTexts&) = delete;
    TFormTexts& operator=(const TFormTexts&) = delete;

    // The value of key in the window's section; nothing when the file has no such key.
    std::optional<QString> Read(const QString& key) const;
    // The window's own caption, "<section>.Caption".
    QString Title(const QString& builtIn) const;
    // A component's caption, "<name>.Caption".
    QString Caption(const QString& name, const QString& builtIn) const;
    // A list's entries, "<name>.0", "<name>.1" ...; tag is the list's tag (SettingsTable.h):
    // kTagNoTranslate keeps them all, kTagFirstOnly translates only the first.
    QStringList Items(const QString& name, const QStringList& builtIn, int tag = 0) const;

private:
    QString section_;
    std::unique_ptr<TIniFile> ini_;
};

} // namespace kx5n
