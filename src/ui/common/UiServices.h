#pragma once
// What the windows ask of the world around them, in one object that the main window owns and
// hands to every window: message boxes, open and save dialogs, running a modal dialog or the tone
// picker, the clock the windows show, the serial ports present and the port dialog's layout, and
// the factories of the workspace's windows. Each slot, left empty, is the real thing; a test puts
// its double in the slot.

#include "ChildKind.h"
#include "Clock.h"
#include "PortProbe.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace kx5n {

class ISerialTransport;
struct TUiContext;

// Receives every box instead of the screen and returns the button code: kind is kMsgInfo,
// kMsgQuestion, or 0 for the error box; defaultButton is what Enter answers (kMsgYes or kMsgNo).
using MessageBoxHandler = std::function<int(const QString& caption, const QString& text, int kind,
                                            const QString& details, int defaultButton)>;
// Receives every open and save dialog (save is true for the save dialog) and returns the chosen
// path, empty for Cancel.
using FileDialogHandler =
    std::function<QString(bool save, const QString& caption, const QString& dir)>;
// Runs a modal dialog and returns its result code; the caller then reads the dialog's outcome.
using DialogRunner = std::function<int(QDialog& dialog)>;
using PortNamesProbe = std::function<QStringList()>;
using PortDetailsProbe = std::function<QList<TPortDetails>()>;
// Makes a new, not yet shown window of the workspace.
using ChildFactory = std::function<QWidget*(const TUiContext& context)>;

// Numbered: twenty buttons "COM1" to "COM20" (Windows, where every port has such a name).
// Listed: one button per port found, plus an edit for a device path.
enum class PortDialogLayout { Numbered, Listed };

struct TUiServices {
    MessageBoxHandler MessageBox;
    FileDialogHandler FileDialog;
    // Every modal dialog the main window runs (exec() when empty), and the tone picker.
    DialogRunner RunDialog;
    DialogRunner RunPicker;
    // The date and time the windows show and stamp on what they write (the system's when empty).
    ClockFunction Clock;
    // The ports the main window checks the stored port against at start-up (ListSerialPorts).
    PortNamesProbe StartupPorts;
    // The port dialog's: the ports that can be opened (DescribeSerialPorts), either as names
    // alone or with their details, and the names the system knows without opening any
    // (SystemPortNames), which the dialog polls to notice plugging. Without a system probe, a
    // test's probes list every port there is.
    PortNamesProbe PortNames;
    PortDetailsProbe PortDetails;
    PortNamesProbe SystemPorts;
    // The port dialog's layout (the platform's when empty); read when a dialog is made.
    std::optional<PortDialogLayout> PortLayout;
    // A window kind whose slot is empty is made by its row of the window table.
    std::array<ChildFactory, kChildKinds> ChildFactories;
    // The user's own settings file (the recent files, the window's layout); the one in the
    // user's configuration folder when empty (DefaultUserSettingsFile).
    QString UserSettingsFile;
    // Where Diagnose's line checks get their ports (serial ports when empty).
    std::function<std::unique_ptr<ISerialTransport>()> LineTransports;

    int Run(QDialog& dialog) const;
    int RunTonePicker(QDialog& picker) const;
    QDateTime Now() const;
    // Clock, or the system's: for what keeps asking the time after the call (an exchange).
    ClockFunction NowSource() const;
};

} // namespace kx5n
