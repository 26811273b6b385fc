#pragma once
// Keeps the recovery copy of the document (Recovery.h) while it has unsaved changes: written a
// moment after each change, so that quick edits make one write, and removed once the document
// is clean again (a save, New, Open, an undo back to the saved state) and when the keeper goes
// with the main window at a normal end of the program. A program that dies leaves it behind.

#include "Recovery.h"

#include <QObject>
#include <QString>

class QTimer;

namespace kx5n {

class ConfigDocument;
class LanguageCatalogue;
struct TUiServices;

// The longest a change waits for its copy: a change and its copy are at most this far apart.
inline constexpr int kRecoveryDelayMs = 1000;

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // folder: the state folder (empty keeps no copy). The copy's time comes from services' clock;
    // a copy that cannot be written is said once in services' message box, in catalogue's
    // language, until a copy can be written again.
    RecoveryKeeper(ConfigDocument& document, const TUiServices& services,
                   const LanguageCatalogue& catalogue, const QString& folder,
                   QObject* parent = nullptr);
    // Removes the copy: the program ends normally, after its question about unsaved changes.
    ~RecoveryKeeper() override;

    // Writes the copy at once when the document is modified (a recovered configuration, which
    // must not wait): true when the copy stands as the document is.
    bool WriteNow();
    // Where the copy is kept; empty without a state folder.
    QString CopyPath() const { return store_.CopyPath(); }

private:
    void Follow();
    // True when the copy stands as the document is (written, or removed for a clean one).
    bool Write();

    ConfigDocument& document_;
    const TUiServices& services_;
    const LanguageCatalogue& catalogue_;
    RecoveryStore store_;
    QTimer* timer_;
    bool failureShown_ = false;
};

} // namespace kx5n
