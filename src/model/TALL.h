#pragma once
// The configuration object and the decoded channel record. One TALL holds a radio's memory image
// with the model, band and limits that travel with it; the program's own settings are apart
// (ProgramSettings.h).

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>

namespace kx5n {

class TMacType;

// Size of the image area: the radio's 2032 bytes (127 blocks) plus one block kept only in files.
inline constexpr int kImageSize = 2048;
inline constexpr int kRadioSize = 2032;
inline constexpr int kBlockSize = 16;
inline constexpr int kRadioBlocks = 127;

// The array index of an image offset. Offsets are worked out as int (a base plus a position);
// the one conversion happens here, after the arithmetic.
constexpr std::size_t At(int offset) {
    return static_cast<std::size_t>(offset);
}

class TALL {
public:
    int ChannelCount = 0;
    quint8 BandCode = 0;
    QString ModelName;
    QString BandText;
    double UpperLimit = 0;
    double LowerLimit = 0;
    QString ModelCode;
    // Set by the model's operations that change the image, cleared by a save. The desktop's
    // document keeps its own saved state on its undo history.
    bool Modified = false;
    bool SerialEditable = true;
    const TMacType* Model = nullptr; // one of KnownModels()
    std::array<quint8, kImageSize> Image{};
};

class TChannel {
public:
    double RxFreq = 0;
    double TxFreq = 0;
    double Offset = 0;
    quint8 Shift = 0; // 0 none, 1 plus, 2 minus
    int RxTone = 0;   // tone index 0..262
    int TxTone = 0;
    // Raw flag bits as stored in the image; several are active-low.
    quint8 TxStop = 0;
    quint8 BusyLock = 0;
    quint8 Wide = 0;
    quint8 HighPower = 0;
    quint8 Compander = 0;
    quint8 Scrambler = 0;
    quint8 ScanDel = 0;
    quint8 Epilogue = 0;
    quint8 Vox = 0;
    QString Name;
};

} // namespace kx5n
