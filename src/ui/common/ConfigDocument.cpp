#include "ConfigDocument.h"

#include "Errors.h"
#include "LanguageCatalogue.h"
#include "MessageBox.h"
#include "UiServices.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <exception>
#include <new>

namespace kx5n {

namespace {
// The merge id of typing steps; the source field decides whether two of them join.
constexpr int kTypingStepId = 1;
} // namespace

// One recorded change: the states before and after it.
class EditStep : public QUndoCommand {
public:
    // source is the text field whose typing this step is (nullptr for other edits); a step that
    // may not join the one before it is made with joinable false.
    EditStep(ConfigDocument& document, const QString& label, TConfigState before,
             TConfigState after, const void* source, bool joinable)
        : QUndoCommand(label), document_(document), before_(std::move(before)),
          after_(std::move(after)), source_(source), joinable_(joinable) {}

    // The stack merges only into a step that is not its clean state, so typing never swallows
    // the saved state.
    int id() const override { return source_ ? kTypingStepId : -1; }
    // The next keystroke of the same typing: the step now ends where that keystroke left.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const EditStep*>(other); // the same id: a typing step
        if (next->source_ != source_ || !next->joinable_) {
            return false;
        }
        setText(next->text());
        after_ = next->after_;
        return true;
    }

    void undo() override { document_.Restore(before_, after_); }
    // On push the action has already made the change; putting the same state again is harmless.
    void redo() override { document_.Restore(after_, before_); }

private:
    ConfigDocument& document_;
    TConfigState before_;
    TConfigState after_;
    const void* source_;
    bool joinable_;
};

ConfigDocument::ConfigDocument(TUiServices& services, const LanguageCatalogue& catalogue,
                               QObject* parent)
    : QObject(parent), services_(services), catalogue_(catalogue), stack_(new QUndoStack(this)) {
    connect(stack_, &QUndoStack::undoTextChanged, this, &ConfigDocument::HistoryChanged);
    connect(stack_, &QUndoStack::redoTextChanged, this, &ConfigDocument::HistoryChanged);
    connect(stack_, &QUndoStack::canUndoChanged, this, &ConfigDocument::HistoryChanged);
    connect(stack_, &QUndoStack::canRedoChanged, this, &ConfigDocument::HistoryChanged);
    connect(stack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit ModifiedChanged(!clean); });
}

ConfigDocument::~ConfigDocument() = default;

bool ConfigDocument::Edit(const QString& label, const std::function<void()>& action) {
    return Record(label, nullptr, action);
}

bool ConfigDocument::EditTyping(const QString& label, const void* source,
                                const std::function<void()>& action) {
    return Record(label, source, action);
}

bool ConfigDocument::Record(const QString& label, const void* source,
                            const std::function<void()>& action) {
    if (depth_ > 0) {
        action();
        return true;
    }
    TConfigState before;
    QString error;
    ++depth_;
    try {
        before = RunAtomically(all_, action);
    } catch (const Error& e) {
        error = e.message();
    } catch (const std::bad_alloc&) {
        error = catalogue_.Messages().OutOfMemory;
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("Unexpected error");
    }
    --depth_;
    if (!error.isNull()) {
        ShowErrorBox(services_, error);
        return false;
    }

    TConfigState after = TConfigState::Of(all_);
    if (after == before) {
        return true;
    }
    const TConfigChange change = ChangeBetween(before, after);
    // Further typing in the same field joins the newest step; after an undo it starts a new one.
    // A new step drops the steps that were undone; the stack forgets a saved state among them.
    const bool joinable = stack_->index() == stack_->count();
    stack_->push(new EditStep(*this, label, before, std::move(after), source, joinable));
    emit Changed(change);
    return true;
}

bool ConfigDocument::Modified() const {
    return !stack_->isClean();
}

void ConfigDocument::ResetHistory(bool modified) {
    // Clearing an empty stack leaves its clean state as it was: it is set either way.
    stack_->clear();
    if (modified) {
        stack_->resetClean();
    } else {
        stack_->setClean();
    }
}

void ConfigDocument::MarkSaved() {
    stack_->setClean();
}

void ConfigDocument::Replaced(bool modified) {
    // The windows see the new configuration before the history that led to the old one goes.
    emit Changed(TConfigChange::All());
    ResetHistory(modified);
}

void ConfigDocument::SelectChannel(int channel) {
    if (channel == currentChannel_)
        return;
    currentChannel_ = channel;
    emit ChannelSelected(channel);
}

bool ConfigDocument::CanUndo() const {
    return stack_->canUndo();
}

bool ConfigDocument::CanRedo() const {
    return stack_->canRedo();
}

QString ConfigDocument::UndoText() const {
    return stack_->undoText();
}

QString ConfigDocument::RedoText() const {
    return stack_->redoText();
}

void ConfigDocument::Undo() {
    if (CanUndo()) {
        stack_->undo();
        // After the stack has moved, so that Modified is already right for the windows.
        emit Changed(restored_);
    }
}

void ConfigDocument::Redo() {
    if (CanRedo()) {
        stack_->redo();
        emit Changed(restored_);
    }
}

void ConfigDocument::Restore(const TConfigState& state, const TConfigState& from) {
    state.ApplyTo(all_);
    restored_ = ChangeBetween(from, state);
}

} // namespace kx5n
