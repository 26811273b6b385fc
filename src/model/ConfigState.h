#pragma once
// What one configuration is, apart from the program's own state: the image with the model, band
// and limits that travel with it. Undo keeps these, and compares them to see what an edit did.

#include "TALL.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

namespace kx5n {

struct TConfigState {
    std::array<quint8, kImageSize> Image{};
    QString ModelCode;
    QString ModelName;
    const TMacType* Model = nullptr;
    quint8 BandCode = 0;
    QString BandText;
    double LowerLimit = 0;
    double UpperLimit = 0;
    bool SerialEditable = true;

    static TConfigState Of(const TALL& all);
    void ApplyTo(TALL& all) const;
    bool operator==(const TConfigState& other) const = default;
};

// Which parts of a configuration differ between two states, so windows redraw only those.
struct TConfigChange {
    bool Any = false;      // anything at all, also bytes that no part below names
    QList<int> Channels;   // memory channels 1..108 and the frequency channel 110
    QList<int> FmChannels; // 0..19, and 20 for the current FM frequency
    bool Settings = false; // the radio-wide settings bytes
    bool Identity = false; // model, band, limits, identity block, serial number, write time
    bool Model = false;    // model, band or limits: what every window's ranges and lists follow
    bool Whole = false;    // a configuration of its own (New, Open, a read): every part above

    // Every part of the configuration, as after New, Open or a read.
    static TConfigChange All();
    bool HasChannel(int n) const { return Channels.contains(n); }
    // Any of the memory channels 1..108.
    bool HasMemoryChannels() const;
};

TConfigChange ChangeBetween(const TConfigState& before, const TConfigState& after);

// Runs action as one change of all: when it throws, all is put back exactly as it was (its
// Modified flag too) and the exception goes on to the caller. Every edit of the windows and of
// the command-line tool runs through here. Returns the state before the action, which undo keeps.
TConfigState RunAtomically(TALL& all, const std::function<void()>& action);

} // namespace kx5n

Q_DECLARE_METATYPE(kx5n::TConfigChange)
