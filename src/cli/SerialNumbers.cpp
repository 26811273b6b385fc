/*
 * Turns the first serial of a fleet write into a numbered run, and converts serials between text
 * and the bytes of the serial field. NumberedSerials checks the whole upper-cased text before it
 * counts anything, so a bad character or a missing number fails with ExitUsage before any serial
 * is returned. SerialFieldBytes pads text for the image, and SerialShown trims a stored field for
 * the result lines.
 */
#include "SerialNumbers.h"

#include "CliCommon.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "RadioInfo.h"

namespace kx5n::cli {

QStringList NumberedSerials(const QString& text, int count) {
    // As `set --serial` and the information window store it: upper case, printable ASCII.
    const QString first = text.toUpper();
    for (const QChar c : first) {
        if (!CanStoreSerialChar(c)) {
            throw CliError(ExitUsage, QStringLiteral("--serial-from: '%1' holds '%2', which a "
                                                     "serial number cannot: printable ASCII "
                                                     "characters only")
                                          .arg(Echoed(text), Echoed(QString(c))));
        }
    }
    // Counts the digits at the end of the text: "KX0099" gives 4, so the stem is "KX" and the
    // number is "0099".
    qsizetype digits = 0;
    while (digits < first.size() && first.at(first.size() - 1 - digits).isDigit()) {
        ++digits;
    }
    if (digits == 0) {
        throw CliError(ExitUsage,
                       QStringLiteral("--serial-from: '%1' does not end in a number to count up")
                           .arg(Echoed(text)));
    }
    const QString stem = first.left(first.size() - digits);
    const QString number = first.right(digits);
    QStringList serials;
    // Counted in text, digit by digit, so that no length of number can overflow.
    QString current = number;
    for (int i = 0; i < count; ++i) {
        const QString serial = stem + current;
        // Each serial is checked as it is made, and i + 1 names the port it belongs to. The count
        // made after the last serial is never used.
        if (serial.size() > kSerialSize) {
            throw CliError(ExitUsage,
                           QStringLiteral("--serial-from: '%1' for port %2 is longer than the "
                                          "%3 characters of a serial number")
                               .arg(serial, QString::number(i + 1), QString::number(kSerialSize)));
        }
        serials << serial;
        // Carries from the right. "0099" turns its two 9s into 0s and raises the 0 before them,
        // giving "0100". "9" has no digit left to raise, so a 1 is put in front, giving "10",
        // which is how "A9" becomes "A10".
        qsizetype at = current.size() - 1;
        while (at >= 0 && current.at(at) == u'9') {
            current[at] = u'0';
            --at;
        }
        if (at < 0) {
            current.prepend(u'1');
        } else {
            current[at] = QChar(current.at(at).unicode() + 1);
        }
    }
    return serials;
}

QByteArray SerialFieldBytes(const QString& text) {
    // With truncation on, longer text is cut to kSerialSize bytes and shorter text is padded with
    // blanks.
    return text.toLatin1().leftJustified(kSerialSize, ' ', true);
}

QString SerialShown(const QByteArray& field) {
    // As stored, so that "KX-0098" reads as written.
    QString shown = StoredSerialText(field);
    while (shown.endsWith(u' ')) {
        shown.chop(1);
    }
    return shown.isEmpty() ? QStringLiteral("(blank)") : shown;
}

} // namespace kx5n::cli
