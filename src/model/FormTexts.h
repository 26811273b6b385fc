#pragma once
// A window's texts in one language, as the language catalogue gives them by the names of its
// components (LanguageCatalogue::Texts): TranslateForm gives them to the window itself, and what
// prints a window's texts without the window (the report, the channel list) reads them here, so
// both say the same.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kx5n {

class TIniFile;

class TFormTexts {
public:
    // section: the window's objectName. Without a file every text is the built-in one.
    TFormTexts(std::shared_ptr<const TIniFile> file, const QString& section);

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
    std::shared_ptr<const TIniFile> ini_;
    QString section_;
};

} // namespace kx5n
