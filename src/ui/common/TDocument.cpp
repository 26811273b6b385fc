#include "TDocument.h"

#include "Errors.h"
#include "Globals.h"
#include "MessageBox.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <exception>
#include <new>

namespace kx5n {

// One recorded change: the states before and after it.
class TEditStep : public QUndoCommand {
public:
    TEditStep(TDocument& document, const QString& label, TConfigState before, TConfigState after,
              const void* source)
        : QUndoCommand(label), document_(document), before_(std::move(before)),
          after_(std::move(after)), source_(source) {}

    const void* Source() const { return source_; }
    // The next keystroke of the same typing: the step now ends where that keystroke left.
    void Extend(const QString& label, TConfigState after) {
        setText(label);
        after_ = std::move(after);
    }

    void undo() override { document_.Restore(before_, after_); }
    void redo() override {
        // QUndoStack::push calls redo at once; the action has already done the change then.
        if (pushed_) {
            document_.Restore(after_, before_);
        }
        pushed_ = true;
    }

private:
    TDocument& document_;
    TConfigState before_;
    TConfigState after_;
    const void* source_; // the text field whose typing this step is; nullptr for other edits
    bool pushed_ = false;
};

TDocument::TDocument(QObject* parent) : QObject(parent), stack_(new QUndoStack(this)) {
    connect(stack_, &QUndoStack::indexChanged, this, [this] { FollowIndex(); });
    connect(stack_, &QUndoStack::undoTextChanged, this, &TDocument::HistoryChanged);
    connect(stack_, &QUndoStack::redoTextChanged, this, &TDocument::HistoryChanged);
    connect(stack_, &QUndoStack::canUndoChanged, this, &TDocument::HistoryChanged);
    connect(stack_, &QUndoStack::canRedoChanged, this, &TDocument::HistoryChanged);
}

TDocument::~TDocument() = default;

bool TDocument::Edit(const QString& label, const std::function<void()>& action) {
    return Record(label, nullptr, action);
}

bool TDocument::EditTyping(const QString& label, const void* source,
                           const std::function<void()>& action) {
    return Record(label, source, action);
}

bool TDocument::Record(const QString& label, const void* source,
                       const std::function<void()>& action) {
    if (depth_ > 0) {
        action();
        return true;
    }
    TConfigState before;
    QString error;
    ++depth_;
    try {
        before = RunAtomically(gAll, action);
    } catch (const Error& e) {
        error = e.message();
    } catch (const std::bad_alloc&) {
        error = gLanguage.OutOfMemory;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("Unexpected error");
    }
    --depth_;
    if (!error.isNull()) {
        ShowErrorBox(error);
        return false;
    }

    TConfigState after = TConfigState::Of(gAll);
    if (after == before) {
        return true;
    }
    const TConfigChange change = ChangeBetween(before, after);
    // Further typing in the same field joins the newest step, unless undoing back to that step
    // would no longer reach the saved state.
    const int top = stack_->index();
    auto* last = top > 0 && top == stack_->count()
                     ? dynamic_cast<TEditStep*>(const_cast<QUndoCommand*>(stack_->command(top - 1)))
                     : nullptr;
    if (source && last && last->Source() == source && savedIndex_ != top) {
        last->Extend(label, std::move(after));
        gAll.Modified = true;
        emit Changed(change);
        emit HistoryChanged();
        return true;
    }
    // A new step drops the steps that were undone; the saved state may go with them.
    if (savedIndex_ > stack_->index()) {
        savedIndex_ = -1;
    }
    stack_->push(new TEditStep(*this, label, before, std::move(after), source));
    gAll.Modified = true;
    emit Changed(change);
    return true;
}

void TDocument::ResetHistory() {
    stack_->clear();
    savedIndex_ = gAll.Modified ? -1 : 0;
}

void TDocument::MarkSaved() {
    savedIndex_ = stack_->index();
}

void TDocument::Replaced() {
    // The windows see the new configuration before the history that led to the old one goes.
    emit Changed(TConfigChange::All());
    ResetHistory();
}

void TDocument::SelectChannel(int channel) {
    if (channel == gAll.CurrentChannel)
        return;
    gAll.CurrentChannel = channel;
    emit ChannelSelected(channel);
}

bool TDocument::CanUndo() const {
    return stack_->canUndo();
}

bool TDocument::CanRedo() const {
    return stack_->canRedo();
}

QString TDocument::UndoText() const {
    return stack_->undoText();
}

QString TDocument::RedoText() const {
    return stack_->redoText();
}

void TDocument::Undo() {
    if (CanUndo()) {
        stack_->undo();
        // After the stack has moved, so that Modified is already right for the windows.
        emit Changed(restored_);
    }
}

void TDocument::Redo() {
    if (CanRedo()) {
        stack_->redo();
        emit Changed(restored_);
    }
}

void TDocument::Restore(const TConfigState& state, const TConfigState& from) {
    state.ApplyTo(gAll);
    restored_ = ChangeBetween(from, state);
}

void TDocument::FollowIndex() {
    // Pushing a step sets Modified in Edit; undo and redo land on a state that is the saved
    // one or not.
    if (depth_ == 0 && stack_->count() > 0) {
        gAll.Modified = stack_->index() != savedIndex_;
    }
}

} // namespace kx5n
