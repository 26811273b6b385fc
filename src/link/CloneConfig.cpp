/*
 * Moves data between a configuration and a clone session. It takes what a write sends, writes the
 * stamp and the read image back into the image, and starts an attempt by direction.
 */
#include "CloneConfig.h"

#include "CloneEngine.h"
#include "CloneSession.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "TALL.h"

#include <algorithm>

namespace kx5n {

WriteSource TakeWriteSource(TALL& all) {
    WriteIdentity(all);
    WriteSource source;
    source.Image = all.Image;
    // A configuration made before any model was selected still names one by its code.
    source.ModelCode = all.Model != nullptr ? all.Model->Code : all.ModelCode;
    source.ChannelCount = all.Model != nullptr ? all.Model->ChannelCount : all.ChannelCount;
    source.BandCode = all.BandCode;
    return source;
}

void StoreWriteStamp(TALL& all, const QByteArray& stamp) {
    // At most kStampSize bytes are copied; a shorter stamp leaves the rest of the stamp area as it
    // was.
    std::copy_n(stamp.constBegin(), std::min<qsizetype>(stamp.size(), kStampSize),
                all.Image.begin() + kStampBase);
}

void StoreReceivedImage(TALL& all, const QByteArray& image, const QString& modelCode) {
    // At most kRadioSize bytes are copied over the start; the bytes past them keep their old
    // values.
    std::copy_n(image.constBegin(), std::min<qsizetype>(image.size(), kRadioSize),
                all.Image.begin());
    DecodeBand(all, modelCode);
    ValidateSettings(all);
    all.Modified = true;
}

void StartOnConfiguration(CloneSession& session, TALL& all) {
    // Returning here means TakeWriteSource, and with it WriteIdentity, does not run while an
    // attempt is in progress.
    if (session.Busy()) {
        return;
    }
    if (session.Direction() == CloneDirection::Write) {
        session.Start(TakeWriteSource(all));
    } else {
        session.Start();
    }
}

} // namespace kx5n
