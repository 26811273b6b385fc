// The data file reader on arbitrary bytes: it must load a consistent configuration or refuse
// the file leaving the configuration exactly as it was; decoding every channel afterwards must
// not fail either.
#include "DataFile.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "ProgramStart.h"
#include "TALL.h"

#include <QByteArray>
#include <QDateTime>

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
        return all;
    }();
    return baseline;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool SameConfiguration(const TALL& a, const TALL& b) {
    return a.Image == b.Image && a.ModelCode == b.ModelCode && a.BandCode == b.BandCode &&
           a.BandText == b.BandText && a.LowerLimit == b.LowerLimit &&
           a.UpperLimit == b.UpperLimit && a.Model == b.Model && a.Modified == b.Modified;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TALL config = Baseline();
    config.Modified = true;
    const TALL before = config;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    ReadResult result = ReadResult::UnknownModel;
    try {
        result = ReadDataFileBytes(config, bytes, QStringLiteral("fuzz input"));
    } catch (const Error&) {
        Check(SameConfiguration(config, before));
        return 0;
    }
    if (result == ReadResult::UnknownModel) {
        Check(SameConfiguration(config, before));
        return 0;
    }

    Check(size >= std::size_t(kMinDataFileSize));
    Check(config.Model != nullptr && config.Model == KnownModels().FindByCode(config.ModelCode));
    Check(!config.Modified);
    Check((config.BandCode & 0x0F) <= 6);
    Check((config.BandCode & 0xF0) == 0xF0 || (config.BandCode & 0xF0) == 0xA0);
    Check(config.LowerLimit < config.UpperLimit);
    Check(!config.BandText.isEmpty());

    TChannel channel;
    for (int n = 1; n <= kMemoryChannels; ++n) {
        DecodeChannel(config, n, channel);
    }
    DecodeChannel(config, kVfoChannel, channel);
    for (int k = 0; k <= kFmCurrent; ++k) {
        (void)ReadFmChannel(config, k);
    }
    return 0;
}
