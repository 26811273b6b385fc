// The channel CSV import on arbitrary bytes: parsing returns a table with a Frequency column or
// throws Error; importing either throws leaving the configuration exactly as it was, or writes
// only channels that then hold a channel, reports them once each, clears only channels no row
// wrote, and leaves every channel decodable. What export then writes imports back onto the same
// configuration without changing what export writes.
//
// Each input is imported twice: by its Location column, and renumbered from a channel taken from
// the input's size with the channels no row names cleared.
#include "ChannelCsv.h"
#include "ChannelRows.h"
#include "CsvImport.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "ProgramStart.h"
#include "TALL.h"
#include "TLanguage.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <cstdint>
#include <cstdlib>

using namespace kx5n;

namespace {

// New configurations are dated alike on every run, so that a finding replays.
const QDateTime kFuzzTime(QDate(2026, 1, 2), QTime(3, 4, 5));

const TALL& Baseline() {
    static const TALL baseline = [] {
        TALL all;
        StartNewConfiguration(all, kFuzzTime);
        // Channels at both ends and in the middle, for rows to overwrite and for clearing.
        const QString rx = QString::number((all.LowerLimit + all.UpperLimit) / 2, 'f', 5);
        for (const int n : {1, kMemoryChannels / 2, kMemoryChannels}) {
            StoreNewChannel(all, n, rx);
        }
        return all;
    }();
    return baseline;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool AscendingChannels(const QList<int>& channels) {
    for (qsizetype i = 0; i < channels.size(); ++i) {
        if (channels[i] < 1 || channels[i] > kMemoryChannels ||
            (i > 0 && channels[i] <= channels[i - 1])) {
            return false;
        }
    }
    return true;
}

void Import(const TCsvTable& table, const TCsvImportOptions& options) {
    TALL all = Baseline();
    const TALL before = all;
    TCsvImportResult result;
    try {
        result = ImportChannelCsv(all, table, options, TLanguage());
    } catch (const Error&) {
        Check(all.Image == before.Image);
        return;
    }
    Check(all.Modified == before.Modified);
    Check(AscendingChannels(result.Written) && AscendingChannels(result.Cleared));
    for (const int n : result.Written) {
        Check(ChannelInUse(all, n) && !result.Cleared.contains(n));
    }
    for (const int n : result.Cleared) {
        Check(!ChannelInUse(all, n));
    }
    TChannel channel;
    for (int n = 1; n <= kMemoryChannels; ++n) {
        (void)DecodeChannel(all, n, channel);
    }

    // A name's trailing blank and the padding after a shorter name are different bytes that
    // show alike, so the round trip compares what export writes, not the image.
    const QByteArray exported = ExportChannelCsv(all);
    (void)ImportChannelCsv(all, ParseChannelCsv(exported, TLanguage()), {}, TLanguage());
    Check(ExportChannelCsv(all) == exported);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TCsvTable table;
    try {
        table = ParseChannelCsv(bytes, TLanguage());
    } catch (const Error&) {
        return 0;
    }
    Import(table, {});
    TCsvImportOptions renumbered;
    renumbered.RenumberFrom = 1 + int(size % std::size_t(kMemoryChannels));
    renumbered.ClearOthers = true;
    Import(table, renumbered);
    return 0;
}
