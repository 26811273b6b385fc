/*
 * Finds a USB vendor:product pair in kCableChips by linear search, and formats such a pair as
 * text.
 */
#include "CableChips.h"

namespace kx5n {

std::optional<CableChip> FindCableChip(quint16 vendorId, quint16 productId) {
    for (const CableChip& chip : kCableChips) {
        if (chip.VendorId == vendorId && chip.ProductId == productId) {
            return chip;
        }
    }
    return std::nullopt;
}

QString UsbIdText(quint16 vendorId, quint16 productId) {
    constexpr int kDigits = 4;
    constexpr int kHex = 16;
    // Each id becomes four zero-padded lower-case hex digits.
    return QStringLiteral("%1:%2")
        .arg(vendorId, kDigits, kHex, QLatin1Char('0'))
        .arg(productId, kDigits, kHex, QLatin1Char('0'));
}

} // namespace kx5n
