#include "IniFile.h"

#include "Encodings.h"
#include "Errors.h"
#include "MessageText.h"
#include "SafeSave.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

// The only user of SimpleIni: its template bodies are compiled here.
#define SI_IMPLEMENTATION
// SimpleIni converts through ICU (linked through pkg-config icu-uc). Defined here, where the
// header is read, rather than for the whole library, whose files share precompiled headers with
// libraries that do not define it.
#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <algorithm>
#include <string>

namespace kx5n {

namespace {

const char kGbk[] = "GBK";
const QString kUtf8Name = QStringLiteral("UTF-8");
const QString kGbkName = QStringLiteral("GBK");

// Stateless: a sequence cut short at the end is an error too, not bytes kept for more input.
bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: only the conversion to a string runs it.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The GBK converter reads bytes that are no GBK text as U+FFFD or as characters of the
// user-defined areas, which no text uses, mostly without reporting an error.
bool IsValidGbk(const QByteArray& bytes) {
    QStringDecoder decoder(kGbk, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QChar::ReplacementCharacter || c.category() == QChar::Other_PrivateUse;
    });
}

QString Decoded(const QByteArray& bytes, bool gbk) {
    if (!gbk) {
        return QString::fromUtf8(bytes);
    }
    QStringDecoder decoder(kGbk);
    return decoder.decode(bytes);
}

// The lines of data as SimpleIni reads them: ended by '\n' or '\r'.
QList<QByteArray> Lines(const QByteArray& data) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start <= data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r') {
            ++end;
        }
        lines.append(data.mid(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Whether a file that is not UTF-8 is read as GBK, as such files were written: unless UTF-8 reads
// more of its lines. A UTF-8 file with a damaged line would otherwise turn every text that is not
// ASCII into other characters, and its one damaged line into the first line that holds one.
bool ReadAsGbk(const QByteArray& data) {
    qsizetype notUtf8 = 0;
    qsizetype notGbk = 0;
    for (const QByteArray& line : Lines(data)) {
        notUtf8 += IsValidUtf8(line) ? 0 : 1;
        notGbk += IsValidGbk(line) ? 0 : 1;
    }
    return notGbk <= notUtf8;
}

// Spaces as SimpleIni counts them: a vertical tab or form feed is text to it.
bool IsIniSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArray TrimSpaces(const QByteArray& text) {
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && IsIniSpace(text[b])) {
        ++b;
    }
    while (e > b && IsIniSpace(text[e - 1])) {
        --e;
    }
    return text.mid(b, e - b);
}

bool IsContentLine(const QByteArray& line) {
    const QByteArray t = TrimSpaces(line);
    return !t.isEmpty() && !t.startsWith(';') && !t.startsWith('#');
}

// SimpleIni reads a section name up to the next ']' even across lines, and drops a line that is
// neither a section nor a key with '='; saving then merges or loses lines, and repeats that on
// every save. Such lines are kept as comments instead. A byte-order mark at the start of a line
// (files joined together) is dropped, so that the section or key behind it is read as one.
// damage gets the first line that opens a section without closing it or, unless the whole file
// is known to be text, that is not text in the file's encoding.
QByteArray NormaliseLines(const QByteArray& data, bool gbk, bool allText,
                          std::optional<TIniDamage>& damage) {
    QByteArray out;
    out.reserve(data.size() + 16);
    int lineNumber = 1;
    qsizetype start = 0;
    while (start <= data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r') {
            ++end;
        }
        QByteArray line = data.mid(start, end - start);
        for (;;) {
            qsizetype n = 0;
            while (n < line.size() && IsIniSpace(line[n])) {
                ++n;
            }
            if (line.mid(n, kUtf8Bom.size()) != kUtf8Bom) {
                break;
            }
            line.remove(n, kUtf8Bom.size());
        }
        const QByteArray t = TrimSpaces(line);
        const bool openSection = IsContentLine(line) && t.startsWith('[') && !t.contains(']');
        const bool malformed =
            openSection || (IsContentLine(line) && !t.startsWith('[') && !t.contains('='));
        if (!damage) {
            if (!allText && !(gbk ? IsValidGbk(line) : IsValidUtf8(line))) {
                damage =
                    TIniDamage{TIniDamage::Kind::NotText, lineNumber, gbk ? kGbkName : kUtf8Name};
            } else if (openSection) {
                damage = TIniDamage{TIniDamage::Kind::OpenSection, lineNumber,
                                    EchoedValue(Decoded(t, gbk))};
            }
        }
        if (malformed) {
            out += ';';
        }
        out += line;
        if (end < data.size()) {
            out += data[end];
            // "\r\n" ends one line, as an editor counts them.
            if (data[end] == '\n' || end + 1 == data.size() || data[end + 1] != '\n') {
                ++lineNumber;
            }
        }
        start = end + 1;
    }
    return out;
}

// The comment lines after the last key or section, with the blank lines among them. Lines end
// at '\n' or '\r', as SimpleIni reads them.
QByteArray TrailingComments(const QByteArray& data) {
    qsizetype lastEnd = -1; // just past the last content line
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r') {
            ++end;
        }
        if (IsContentLine(data.mid(start, end - start))) {
            lastEnd = end;
        }
        start = end + 1;
    }
    if (lastEnd < 0) {
        return {}; // a file of comments only: SimpleIni keeps them as the file's comment
    }
    QByteArray tail = TrimSpaces(data.mid(lastEnd));
    if (tail.isEmpty()) {
        return {};
    }
    tail.replace("\r\n", "\n").replace('\r', '\n');
    return tail + '\n';
}

} // namespace

// The store keeps the file's own bytes (SimpleIni in byte mode), so that comments and values
// this program never reads come back exactly as they were; only the texts passed in and out are
// converted.
struct TIniFile::Impl {
    QString path;
    CSimpleIniA ini{false, false, false};
    bool gbk = false;
    std::optional<TIniDamage> damage;
    bool bom = false;
    bool crlf = false;
    // SimpleIni keeps a comment only with the key or section after it; these lines have none.
    QByteArray trailing;

    void Load(const QByteArray& contents) {
        ini.SetUnicode(false);
        ini.SetMultiKey(false);
        ini.SetMultiLine(false);
        ini.SetSpaces(false); // "Key=Value", as the files are written by hand and by installers
        QByteArray data = contents;
        if (data.startsWith(kUtf8Bom)) {
            bom = true;
            data.remove(0, kUtf8Bom.size());
        }
        const bool utf8 = IsValidUtf8(data);
        gbk = !utf8 && ReadAsGbk(data);
        data = NormaliseLines(data, gbk, utf8, damage);
        crlf = data.contains("\r\n");
        trailing = TrailingComments(data);
        // Only fails for lack of memory; an empty store is the documented fallback.
        if (ini.LoadData(data.constData(), std::size_t(data.size())) < 0) {
            ini.Reset();
        }
    }

    QByteArray ToStore(const QString& text) const {
        if (!gbk) {
            return text.toUtf8();
        }
        QStringEncoder encoder(kGbk);
        return encoder.encode(text);
    }

    QString FromStore(const char* bytes) const { return Decoded(QByteArray(bytes), gbk); }
};

TIniFile::TIniFile(const QString& path) : d(std::make_unique<Impl>()) {
    d->path = path;
    QFile file(path);
    d->Load(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

TIniFile::TIniFile(const QString& path, const QByteArray& contents) : d(std::make_unique<Impl>()) {
    d->path = path;
    d->Load(contents);
}

TIniFile::~TIniFile() = default;

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    if (key.isEmpty()) {
        return def;
    }
    const QByteArray s = d->ToStore(section);
    const QByteArray k = d->ToStore(key);
    const char* value = d->ini.GetValue(s.constData(), k.constData(), nullptr);
    if (!value) {
        return def;
    }
    // Spaces around a value are dropped when the file is read; a value that must begin or end
    // with one (" Information", "Port: ") is written in double quotes, which are removed here.
    QString text = d->FromStore(value);
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        text = text.mid(1, text.size() - 2);
    }
    return text;
}

std::optional<TIniDamage> TIniFile::Damage() const {
    return d->damage;
}

QString TIniFile::EncodingName() const {
    return d->gbk ? kGbkName : kUtf8Name;
}

bool TIniFile::HasSection(const QString& section) const {
    const QByteArray s = d->ToStore(section);
    return d->ini.GetSection(s.constData()) != nullptr;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QByteArray s = d->ToStore(section);
    const QByteArray k = d->ToStore(key);
    // A line break in a value would start a new line in the file.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray b = d->ToStore(v.trimmed());
    if (d->ini.SetValue(s.constData(), k.constData(), b.constData()) < 0) {
        throw FileError(QStringLiteral("Cannot store key '%1' of section '%2' for '%3'")
                            .arg(key, section, d->path));
    }
}

QByteArray TIniFile::Contents() const {
    std::string out;
    if (d->ini.Save(out, false) < 0) {
        throw FileError(QStringLiteral("Cannot format settings for '%1'").arg(d->path));
    }
    QByteArray text(out.data(), qsizetype(out.size()));
    if (!d->trailing.isEmpty()) {
        if (!text.isEmpty() && !text.endsWith('\n')) {
            text += '\n';
        }
        text += d->trailing;
    }
    if (d->crlf) {
        text.replace("\n", "\r\n");
    }
    return d->bom ? kUtf8Bom + text : text;
}

void TIniFile::UpdateFile() {
    SaveFileBytes(d->path, Contents(), QStringLiteral("settings file"));
}

} // namespace kx5n
