#pragma once
// Where a clone exchange meets a configuration. The engine and the session never touch
// it; every host of a CloneSession (the read and write windows, the command-line tool) goes
// through these functions, so that the configuration changes the same way whoever runs the
// exchange: StartOnConfiguration for Ok, and the session's StoreImageRequest and
// StoreStampRequest connected to StoreReceivedImage and StoreWriteStamp.

#include <QByteArray>
#include <QString>

namespace kx5n {

class CloneSession;
class TALL;
struct WriteSource;

// What a write sends, taken when Ok is pressed: WriteIdentity brings the image's identity block
// up to date, then the image, the loaded model's code and channel count and the band code are
// copied.
WriteSource TakeWriteSource(TALL& all);

// The stamp a write has taken (kStampSize bytes), kept in the configuration's image at
// kStampBase. Modified is left as it is: the data has not been edited, only sent.
void StoreWriteStamp(TALL& all, const QByteArray& stamp);

// A completed read: the radio's 2032 bytes over the start of the configuration's image (the
// block kept only in files stays), the model and band that the image names made current
// (DecodeBand with modelCode, the code of the radio's identity), every settings byte forced
// into its range (ValidateSettings), and Modified set.
void StoreReceivedImage(TALL& all, const QByteArray& image, const QString& modelCode);

// The Ok button: a read starts; a write starts with what TakeWriteSource takes at this moment.
// Nothing happens, not even to the identity block, while an attempt is running.
void StartOnConfiguration(CloneSession& session, TALL& all);

} // namespace kx5n
