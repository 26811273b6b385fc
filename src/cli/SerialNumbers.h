#pragma once
// The serial numbers a fleet write gives its radios: the text as it goes into the radio's serial
// field, numbered on from one port to the next, and the serial a result line names.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kx5n::cli {

// count serial numbers starting with first: each next one has the trailing number of the one
// before counted up by one, zero-padded to the width it had ("KX0099", "KX0100"; "A9", "A10").
// first is taken in upper case, as the radio information window and `set --serial` store a
// serial. Throws CliError (exit 1) before anything is sent when first has no trailing digits,
// holds a character that a serial number cannot (printable ASCII only), or a number would make
// a serial longer than the field's 16 characters.
QStringList NumberedSerials(const QString& first, int count);

// The kSerialSize bytes of a serial field holding text, padded with blanks.
QByteArray SerialFieldBytes(const QString& text);

// A serial field as the result lines name it: its printable characters as stored, any other
// byte a blank, the trailing blanks dropped; "(blank)" when nothing is left.
QString SerialShown(const QByteArray& field);

} // namespace kx5n::cli
