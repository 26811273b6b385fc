#pragma once
// The framing bytes of the clone exchange as the program sends and expects them, defined once for
// the read and write engine and for the port search, which speaks the same opening.

#include <QtGlobal>

namespace kx5n {

inline constexpr quint8 kAck = 0x06;             // the radio's acknowledgement
inline constexpr quint8 kIdentityRequest = 0x02; // asks for the 16-byte identity
inline constexpr quint8 kEnd = 0x45;             // 'E': the session is over
inline constexpr char kHandshake[] = "PROGRAM";
inline constexpr int kHandshakeSize = 7;
inline constexpr int kIdentitySize = 16;
inline constexpr int kIdentityBandByte = 5; // the band code within the identity

} // namespace kx5n
