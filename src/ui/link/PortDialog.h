#pragma once
// The "Communication Port" window: the user picks the serial port the radio cable sits on.
// Beside each port stands what the system knows of it (USB ids and texts, serial number, the
// stable /dev/serial/by-id name); the list follows devices being plugged in and out. Find Radio
// asks every listed port at once who answers. Ok stores the choice in the settings' PortName (a
// port's stable name when it has one, so the choice survives a new ttyUSB number); Cancel leaves it
// as it was.

#include "PortProbe.h"
#include "RadioFinder.h"
#include "common/FormDialog.h"
#include "common/UiServices.h"

#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace kx5n {

class PortDialog : public FormDialog {
    Q_OBJECT
public:
    // The ports come from the probes of context's services, the real ones when they are empty.
    explicit PortDialog(const TUiContext& context, QWidget* parent = nullptr);
    ~PortDialog() override;

    // Numbered: twenty buttons "COM1" to "COM20" in four columns of five, enabled by the probe
    // (Windows, where every port has such a name). Listed: one button per port the probe finds,
    // plus an edit for a device path the probe cannot list (pseudo-terminals, udev links). Ports
    // the system knows that do not open are listed as held or refusing.
    using Layout = PortDialogLayout;
    static Layout PlatformLayout();

    // The buttons in order (cxPort1 first) and the device edit (null in the numbered layout),
    // for the window's callers and tests.
    QList<QRadioButton*> PortButtons() const { return ports_; }
    QLineEdit* PathEdit() const { return edPath_; }
    // The text beside each button: the port's details, then what Find Radio heard there.
    QString PortNote(int index) const;
    QPushButton* FindButton() const { return btnFind_; }
    QProgressBar* FindProgress() const { return pbFind_; }
    QString FindSummary() const;
    // The port's DTR and RTS, kept with the port on Ok; Diagnose sets them when the radio
    // answered the chosen port under other ones.
    QCheckBox* DtrBox() const { return cbDtr_; }
    QCheckBox* RtsBox() const { return cbRts_; }
    QPushButton* DiagnoseButton() const { return btnDiagnose_; }
    // Diagnose: the system and the chosen port (every port when none is chosen), in a window
    // of its own.
    void Diagnose();

    // Lists the ports again when the system's list changed since the last look; the window's
    // timer calls it every second. Returns true when the list was made again.
    bool RefreshPorts();
    // Find Radio: asks every listed port (and a typed device) at once; while it runs the
    // button stops it. FindFinished comes when the answers are in or the search was stopped.
    void FindRadio();
    bool Finding() const { return finder_ != nullptr; }

signals:
    void FindFinished();

protected:
    void FormShow() override;

private:
    struct PortEntry {
        TPortDetails Details;
        bool Opens = true; // false: the system knows it, but it would not open
    };
    QList<PortEntry> ProbePorts() const;
    void FillNumbered(const QList<PortEntry>& found);
    void FillListed(const QList<PortEntry>& found, const QString& chosen);
    void ClearListed();
    QRadioButton* AddPortButton(const QString& caption, int index);
    QString CheckedPort() const;
    // A word of the search or of the details (FindText), in the current language.
    QString SearchText(int n) const;
    QString DetailsNote(const PortEntry& entry) const;
    QString VerdictText(const ProbeResult& result) const;
    void ShowFindProgress();
    void FindDone(const QList<ProbeResult>& results);
    void StopFinding();
    void BuildPathRow(QVBoxLayout* groupLayout);
    QHBoxLayout* BuildFindRow();
    QHBoxLayout* BuildLinesRow();
    QString ChosenPort() const;
    void AcceptChosenPort();
    void btnCancelClick();

    Layout layout_;
    QGroupBox* cxPort_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QLabel* lbPath_ = nullptr;
    QLineEdit* edPath_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QList<QRadioButton*> ports_;
    QStringList portNames_;   // the PortName each button stands for
    QStringList stableNames_; // its stable name, stored in its place; empty when none
    QList<QLabel*> notes_;    // beside each button (the listed layout)
    QStringList details_;     // what the system knows of each port
    QStringList heard_;       // what Find Radio heard on each port
    QStringList systemPorts_; // the system's names at the last look
    QTimer* refresh_ = nullptr;
    QPushButton* btnFind_ = nullptr;
    QProgressBar* pbFind_ = nullptr;
    QLabel* lbFind_ = nullptr;
    RadioFinder* finder_ = nullptr;
    QTimer* findPoll_ = nullptr;
    QStringList asked_; // the ports Find Radio asks, in its order
    QLabel* lbLines_ = nullptr;
    QCheckBox* cbDtr_ = nullptr;
    QCheckBox* cbRts_ = nullptr;
    QPushButton* btnDiagnose_ = nullptr;
};

// A PortName as the dialog compares and stores it: "com3" and "COM3" are one port (the
// settings file may hold either); any other name, a device name or path, is kept as it is.
QString CanonicalPortName(const QString& name);

// The number of a "COMn" name read from its characters 4 to 6 (1-based), or 0 when those are
// not a number.
int PortNumber(const QString& name);

} // namespace kx5n
