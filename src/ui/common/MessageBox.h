#pragma once
// Every message the user meets goes through ShowMessageBox and the services handed in, so tests
// can answer it.

#include <QString>

namespace kx5n {

struct TUiContext;
struct TUiServices;

inline constexpr int kMsgInfo = 1;     // information icon, OK button; returns 1
inline constexpr int kMsgQuestion = 2; // question icon, Yes and No; returns kMsgYes or kMsgNo
inline constexpr int kMsgYes = 6;
inline constexpr int kMsgNo = 7;

// kind 1: information box, returns 1; kind 2: Yes/No question, returns 6 or 7; any other kind
// shows nothing and returns 1. details, when not empty, is the box's details text. defaultButton
// is the answer Enter gives: kMsgNo for every question whose Yes overwrites, deletes or writes to
// a radio, so that a key pressed in haste does no harm. The focus returns afterwards to the
// control that had it.
int ShowMessageBox(const TUiServices& services, const QString& caption, const QString& text,
                   int kind, const QString& details = QString(), int defaultButton = kMsgYes);

// A question whose two answers are named by yesText and noText in place of Yes and No (Recover,
// Discard); returns kMsgYes or kMsgNo as ShowMessageBox does, and a test's double answers it as
// one of its questions. Closing the box without a button answers defaultButton.
int AskChoice(const TUiServices& services, const QString& caption, const QString& text,
              const QString& yesText, const QString& noText, const QString& details = QString(),
              int defaultButton = kMsgYes);

// A question of the Confirmation caption whose Yes overwrites, deletes or writes to a radio: No
// is its default. True when the user answered Yes.
bool ConfirmRisky(const TUiContext& context, const QString& text);

// The application title, the caption of the error box.
inline constexpr const char* kApplicationTitle = "KX-5N 1.3";

// Unexpected errors (a file that cannot be opened, a malformed number): an error box.
void ShowErrorBox(const TUiServices& services, const QString& text,
                  const QString& details = QString());

} // namespace kx5n
