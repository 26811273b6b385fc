#include "RecoveryKeeper.h"

#include "ConfigDocument.h"
#include "Errors.h"
#include "LanguageCatalogue.h"
#include "MessageBox.h"
#include "MessageText.h"
#include "UiServices.h"

#include <QTimer>

namespace kx5n {

RecoveryKeeper::RecoveryKeeper(ConfigDocument& document, const TUiServices& services,
                               const LanguageCatalogue& catalogue, const QString& folder,
                               QObject* parent)
    : QObject(parent), document_(document), services_(services), catalogue_(catalogue),
      store_(folder), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(kRecoveryDelayMs);
    connect(timer_, &QTimer::timeout, this, [this] { Write(); });
    // A replacement announces itself before its history is reset, so the saved state's change
    // is followed too: the copy follows where the document ends up.
    connect(&document_, &ConfigDocument::Changed, this, &RecoveryKeeper::Follow);
    connect(&document_, &ConfigDocument::ModifiedChanged, this, &RecoveryKeeper::Follow);
}

RecoveryKeeper::~RecoveryKeeper() {
    store_.Remove();
}

void RecoveryKeeper::Follow() {
    if (!document_.Modified()) {
        timer_->stop();
        store_.Remove();
        return;
    }
    // Not restarted by further changes: steady typing must not put the copy off for ever.
    if (!timer_->isActive())
        timer_->start();
}

bool RecoveryKeeper::WriteNow() {
    timer_->stop();
    return Write();
}

bool RecoveryKeeper::Write() {
    if (!document_.Modified()) {
        store_.Remove();
        return true;
    }
    try {
        store_.Write(document_.Config(), document_.FileName(), services_.Now());
        failureShown_ = false;
        return true;
    } catch (const Error& e) {
        // Said once: a full disk would otherwise bring a box up a second after every change.
        if (failureShown_)
            return false;
        failureShown_ = true;
        const TLanguage& messages = catalogue_.Messages();
        ShowMessageBox(services_, messages.Caution, FillIn(messages.RecoverNotKept, e.message()),
                       kMsgInfo);
        return false;
    }
}

} // namespace kx5n
