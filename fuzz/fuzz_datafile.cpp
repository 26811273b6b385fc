// The data file reader on arbitrary bytes: it must load a consistent configuration or refuse
// the file leaving the configuration exactly as it was; decoding every channel afterwards must
// not fail either.
#include "DataFile.h"
#include "Errors.h"
#include "Globals.h"
#include "ImageCodec.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace kx5n;

namespace {

const TALL& Baseline() {
    static const TALL baseline = [] {
        StartNewConfiguration();
        return gAll;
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
    gAll = Baseline();
    gAll.Modified = true;
    const TALL before = gAll;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    ReadResult result = ReadResult::UnknownModel;
    try {
        result = ReadDataFileBytes(gAll, bytes, QStringLiteral("fuzz input"));
    } catch (const Error&) {
        Check(SameConfiguration(gAll, before));
        return 0;
    }
    if (result == ReadResult::UnknownModel) {
        Check(SameConfiguration(gAll, before));
        return 0;
    }

    Check(size >= std::size_t(kMinDataFileSize));
    Check(gAll.Model != nullptr && gAll.Model == KnownModels().FindByCode(gAll.ModelCode));
    Check(!gAll.Modified);
    Check((gAll.BandCode & 0x0F) <= 6);
    Check((gAll.BandCode & 0xF0) == 0xF0 || (gAll.BandCode & 0xF0) == 0xA0);
    Check(gAll.LowerLimit < gAll.UpperLimit);
    Check(!gAll.BandText.isEmpty());

    TChannel channel;
    for (int n = 1; n <= kMemoryChannels; ++n) {
        DecodeChannel(gAll, n, channel);
    }
    DecodeChannel(gAll, kVfoChannel, channel);
    for (int k = 0; k <= kFmCurrent; ++k) {
        (void)ReadFmChannel(gAll, k);
    }
    return 0;
}
