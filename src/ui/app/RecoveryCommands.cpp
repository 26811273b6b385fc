// The offer at start-up of the unsaved changes that a program kept in its recovery copy when it
// ended without saving them (a crash, a killed session, a power cut).
#include "MainWindow.h"

#include "Errors.h"
#include "LanguageCatalogue.h"
#include "MessageText.h"
#include "Recovery.h"
#include "TLanguage.h"
#include "common/ConfigDocument.h"
#include "common/MessageBox.h"
#include "common/RecoveryKeeper.h"
#include "common/UiServices.h"

#include <QFileInfo>

namespace kx5n {

namespace {

// "20:14" for changes kept today, with the date for older ones, which the time alone would
// pass off as today's.
QString KeptAt(const QDateTime& written, const QDateTime& now) {
    return written.toString(written.date() == now.date() ? QStringLiteral("HH:mm")
                                                         : QStringLiteral("yyyy/MM/dd HH:mm"));
}

} // namespace

void MainWindow::OfferRecovery() {
    TRecoveryScan scan = FindLeftRecoveries(settings_.StateDir);
    const TLanguage& messages = Messages();
    for (const TDamagedRecovery& damaged : scan.Damaged) {
        ShowMessageBox(services_, messages.Caution,
                       FillIn(messages.RecoverDamaged, damaged.SetAside), kMsgInfo, damaged.Reason);
    }
    // One document takes one recovery; copies after the one recovered stay for a later start.
    for (LeftRecovery& left : scan.Left) {
        const TRecoveryCopy& copy = left.Copy();
        const QString name =
            copy.FileName.isEmpty() ? messages.RecoverUnnamed : QFileInfo(copy.FileName).fileName();
        const QString question =
            FillIn(messages.RecoverAsk, name, KeptAt(copy.Written, services_.Now()));
        // Recover is the default: it overwrites nothing, the file included, until a save.
        if (AskChoice(services_, messages.Confirmation, question, messages.RecoverButton,
                      messages.DiscardButton, copy.FileName) == kMsgNo) {
            left.Remove();
            continue;
        }
        try {
            LoadRecoveryCopy(Config(), copy);
        } catch (const Error& e) {
            ShowErrorBox(services_, e.message());
            return;
        }
        document_->SetFileName(copy.FileName);
        // Unsaved changes of that file: Save writes them there.
        document_->Replaced(true);
        UpdateStatus();
        // This program's own copy stands before the one left behind goes.
        if (recovery_->WriteNow())
            left.Remove();
        return;
    }
}

} // namespace kx5n
