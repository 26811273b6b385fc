// INI files on arbitrary bytes (settings and language files): reading never fails, a value
// written reads back after the saved text is loaded again, a value only read keeps its value,
// and saving a saved file keeps every line of it.
#include "IniFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace kx5n;

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

QByteArrayList NonBlankLines(const QByteArray& text) {
    QByteArrayList lines;
    const QByteArray bom("\xEF\xBB\xBF");
    for (const QByteArray& line : (text.startsWith(bom) ? text.mid(3) : text).split('\n')) {
        if (!line.trimmed().isEmpty()) {
            lines.append(line);
        }
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QStringLiteral("/nonexistent/fuzz.ini");
    const QString section = QStringLiteral("SysInfo");

    const QString languageKey = QStringLiteral("Language");
    const auto save = [&](const QByteArray& in, QString* language) {
        TIniFile ini(path, in);
        if (language) {
            *language = ini.ReadString(section, languageKey, QStringLiteral("Chinese|English"));
        }
        (void)ini.ReadString(QStringLiteral("Language"), QStringLiteral("ModError"), QString());
        ini.WriteString(section, QStringLiteral("Com"), QStringLiteral("COM3"));
        ini.WriteString(section, QStringLiteral("PicID"), QStringLiteral("0"));
        return ini.Contents();
    };

    QString before;
    const QByteArray once = save(bytes, &before);
    QString after;
    const QByteArray twice = save(once, &after);
    // A key the program reads but never writes keeps its value, unless the written values took
    // away the only bytes that decided between GBK and UTF-8.
    if (TIniFile(path, bytes).EncodingName() == TIniFile(path, once).EncodingName()) {
        Check(after == before);
    }

    const TIniFile reread(path, once);
    Check(reread.ReadString(section, QStringLiteral("com"), QString()) == QStringLiteral("COM3"));
    // The first save may drop malformed lines; from then on saving keeps every line (only the
    // blank lines between comment blocks may settle).
    Check(NonBlankLines(twice) == NonBlankLines(once));
    Check(NonBlankLines(save(twice, nullptr)) == NonBlankLines(twice));
    return 0;
}
