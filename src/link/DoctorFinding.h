#pragma once
// One thing the connection doctor found about the cable and the system around it, worded for the
// person at the keyboard: what it concerns, what is wrong (or right) and what to do about it.

#include <QList>
#include <QString>

namespace kx5n {

enum class FindingKind {
    Good,    // works: a radio answered, a cable is present and usable
    Problem, // something stands between the program and the radio
    Note,    // worth knowing, not in the way
};

struct DoctorFinding {
    FindingKind Kind = FindingKind::Note;
    QString Subject; // what it concerns: "/dev/ttyUSB0", "1a86:7523", "session"
    QString Cause;   // what was found, in the catalogue's language
    QString Remedy;  // the exact thing to do; empty when there is nothing to do
};

using DoctorFindings = QList<DoctorFinding>;

} // namespace kx5n
