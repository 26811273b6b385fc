#pragma once
// What a program reads when it starts: its settings from SysInfo.Ini and the language they name,
// and the configuration a new document begins with.

#include "LanguageCatalogue.h"
#include "ProgramSettings.h"
#include "SysInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kx5n {

class TALL;

struct ProgramStart {
    ProgramSettings Settings;
    LanguageCatalogue Language;
    // The files that could not be used (their defaults are in place), for the user to be told.
    QList<TFileProblem> Problems;
};

// The settings kept for the program in programDir (a trailing '/' is added when missing) and the
// catalogue of the language they name.
ProgramStart ReadProgramStart(const QString& programDir);

// Makes the first model current in all with its default band and a fresh image, as a new
// document begins; Modified is then false.
void StartNewConfiguration(TALL& all, const QDateTime& now);

} // namespace kx5n
