/*
 * DifferingBlocks, BlockName and BlockDifferenceLine all locate block b at byte b * kBlockSize of
 * an image. The first finds which blocks differ, and the other two word one of them for a report,
 * with both sides shown as space-separated hex bytes.
 */
#include "BlockCompare.h"

#include "ImageCodec.h"
#include "MessageText.h"
#include "TALL.h"

namespace kx5n {

QList<int> DifferingBlocks(const QByteArray& first, const QByteArray& second) {
    QList<int> differing;
    for (int block = 0; block < kRadioBlocks; ++block) {
        const qsizetype at = qsizetype(block) * kBlockSize;
        const QByteArray a = first.mid(at, kBlockSize);
        const QByteArray b = second.mid(at, kBlockSize);
        // mid returns a shorter or empty array past the end of an image, so a truncated block
        // counts as differing even when both sides are cut at the same point.
        if (a.size() != kBlockSize || a != b) {
            differing.append(block);
        }
    }
    return differing;
}

QString BlockName(int block) {
    return FillIn(u"%1 (%2)", block, HexAddress(block * kBlockSize));
}

QString BlockDifferenceLine(int block, const QByteArray& first, const QByteArray& second,
                            const QString& firstName, const QString& secondName) {
    const qsizetype at = qsizetype(block) * kBlockSize;
    return QStringLiteral("Block %1 differs: %2 %3, %4 %5")
        .arg(BlockName(block), firstName, QString::fromLatin1(first.mid(at, kBlockSize).toHex(' ')),
             secondName, QString::fromLatin1(second.mid(at, kBlockSize).toHex(' ')));
}

} // namespace kx5n
