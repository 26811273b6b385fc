#pragma once
// Comparing two radio images block by block: what a write sent with what the radio gives back,
// or two reads of the same radio. The command-line tool and the write window both report with it.

#include <QByteArray>
#include <QList>
#include <QString>

namespace kx5n {

// The numbers (0..126) of the radio blocks whose 16 bytes differ; a block missing from either
// side counts as differing. The block kept only in data files is not compared.
QList<int> DifferingBlocks(const QByteArray& first, const QByteArray& second);

// A block by number and address, "9 (0x090)".
QString BlockName(int block);

// One line for a differing block, both sides under their names:
// "Block 9 (0x090) differs: wrote 00 11 ..., radio holds 00 12 ...".
QString BlockDifferenceLine(int block, const QByteArray& first, const QByteArray& second,
                            const QString& firstName, const QString& secondName);

} // namespace kx5n
