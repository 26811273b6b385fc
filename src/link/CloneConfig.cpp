#include "CloneConfig.h"

#include "CloneEngine.h"
#include "CloneSession.h"
#include "Globals.h"
#include "ImageCodec.h"

#include <algorithm>

namespace kx5n {

WriteSource TakeWriteSource() {
    WriteIdentity(gAll);
    WriteSource source;
    source.Image = gAll.Image;
    // A configuration made before any model was selected still names one by its code.
    source.ModelCode = gAll.Model != nullptr ? gAll.Model->Code : gAll.ModelCode;
    source.ChannelCount = gAll.Model != nullptr ? gAll.Model->ChannelCount : gAll.ChannelCount;
    source.BandCode = gAll.BandCode;
    return source;
}

void StoreWriteStamp(const QByteArray& stamp) {
    std::copy_n(stamp.constBegin(), std::min<qsizetype>(stamp.size(), kStampSize),
                gAll.Image.begin() + kStampBase);
}

void StoreReceivedImage(const QByteArray& image, const QString& modelCode) {
    std::copy_n(image.constBegin(), std::min<qsizetype>(image.size(), kRadioSize),
                gAll.Image.begin());
    DecodeBand(gAll, modelCode);
    ValidateSettings(gAll);
    gAll.Modified = true;
}

void StartOnConfiguration(CloneSession& session) {
    if (session.Busy()) {
        return;
    }
    if (session.Direction() == CloneDirection::Write) {
        session.Start(TakeWriteSource());
    } else {
        session.Start();
    }
}

} // namespace kx5n
