/*
 * Looks up a window's translated texts in that window's section of a shared INI file, and falls
 * back on the built-in text wherever the file has no key. Read is the single lookup and tells a
 * missing key apart from an empty value. Title, Caption and Items build the key names and call it.
 */
#include "FormTexts.h"

#include "IniFile.h"
#include "SettingsTable.h"

namespace kx5n {

TFormTexts::TFormTexts(std::shared_ptr<const TIniFile> file, const QString& section)
    : ini_(std::move(file)), section_(section) {}

std::optional<QString> TFormTexts::Read(const QString& key) const {
    if (!ini_)
        return std::nullopt;
    // A missing key is told apart from an empty value, which the file may give on purpose.
    static const QString missing = QStringLiteral("\x01kx5n-missing\x01");
    QString value = ini_->ReadString(section_, key, missing);
    if (value == missing)
        return std::nullopt;
    return value;
}

QString TFormTexts::Title(const QString& builtIn) const {
    return Caption(section_, builtIn);
}

QString TFormTexts::Caption(const QString& name, const QString& builtIn) const {
    if (name.isEmpty())
        return builtIn;
    return Read(name + QStringLiteral(".Caption")).value_or(builtIn);
}

QStringList TFormTexts::Items(const QString& name, const QStringList& builtIn, int tag) const {
    if (tag == kTagNoTranslate)
        return builtIn;
    QStringList items = builtIn;
    // With kTagFirstOnly only "<name>.0" is looked up, so a three-entry list keeps entries 1 and 2
    // built in. An empty list looks up nothing.
    const qsizetype last = tag == kTagFirstOnly ? qMin<qsizetype>(items.size(), 1) : items.size();
    for (qsizetype i = 0; i < last; ++i) {
        if (auto text = Read(name + QLatin1Char('.') + QString::number(i)))
            items[i] = *text;
    }
    return items;
}

} // namespace kx5n
