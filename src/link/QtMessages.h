#pragma once
// Qt's own debug, info and warning output (a serial port's complaints, a platform's notes) is
// for developers, not for the person at the terminal: the programs keep it off standard error
// unless the environment variable below is set to a number other than 0.

namespace kx5n {

inline constexpr char kQtMessagesVariable[] = "KX5N_QT_MESSAGES";

// Installs the filter; call first thing in main, before the application object exists, so the
// toolkit's start-up notes are filtered too. Critical and fatal messages always pass.
void FilterQtMessages();

} // namespace kx5n
