#pragma once
// Re-encoding the send buffer's channel records from 5 kHz steps to 6.25 kHz steps, for radios
// that cannot tune the 5 kHz grid.

#include <QtGlobal>

namespace kx5n {

// A count of 5 kHz steps as the nearest count of 6.25 kHz steps (half a step rounds up).
int FiveKToSixPointTwoFive(int count5k);

// Converts one 16-byte record in place when bit 7 of its byte 2 marks it as 5 kHz-stepped.
void ConvertRecordSteps(quint8* record);

// Converts every in-use memory channel (1..108, by the empty-channel map) and the frequency
// channel of a 2048-byte image.
void ConvertChannelSteps(quint8* image);

} // namespace kx5n
