#pragma once
// Comparing what a write sent with what the radio gives back, block by block.

#include <QByteArray>
#include <QList>

namespace kx5n::cli {

// The numbers (0..126) of the radio blocks whose 16 bytes differ; a block missing from either
// side counts as differing.
QList<int> DifferingBlocks(const QByteArray& sent, const QByteArray& received);

} // namespace kx5n::cli
