#pragma once
// The one way a user's change reaches the configuration: every editor runs its change through
// Edit, which makes it one step of the undo history, sets Modified and tells the windows what
// changed. Undo and redo put the configuration back exactly, byte for byte. It is also the only
// notifier: every change, whatever made it, is announced once through Changed.

#include "ConfigState.h"

#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

namespace kx5n {

class LanguageCatalogue;
class TALL;
struct TUiServices;

class TDocument : public QObject {
    Q_OBJECT
public:
    // An edit that fails is shown in services' error box, in catalogue's language.
    TDocument(TUiServices& services, const LanguageCatalogue& catalogue, QObject* parent = nullptr);
    ~TDocument() override;

    // The configuration the document edits.
    TALL& Config();
    const TALL& Config() const;

    // Runs action on the configuration as one step named label. When the action
    // changed anything, the step is recorded, Modified is set and Changed is emitted. When it
    // throws, the configuration is put back as it was, the error is shown in the error box and
    // false is returned: no exception leaves this function. An Edit inside an action belongs to
    // the outer step.
    bool Edit(const QString& label, const std::function<void()>& action);
    // Edit for one keystroke in the text field source: while the newest step was made by the
    // same field and is not the saved state, the change joins that step and takes its label.
    bool EditTyping(const QString& label, const void* source, const std::function<void()>& action);

    // Forgets every step: the configuration was replaced (New, Open, a read, a model change) or
    // the language changed. Modified stays as the caller set it; when it is false, this state
    // is the saved one.
    void ResetHistory();
    // The configuration was just written to a file: undoing back to here clears Modified.
    void MarkSaved();
    // The whole configuration was replaced outside the history (New, Open, a read, a model
    // change): announces it and forgets every step.
    void Replaced();

    // Moves the grid's cursor to channel (CurrentChannel); announced when it moves.
    void SelectChannel(int channel);

    bool CanUndo() const;
    bool CanRedo() const;
    QString UndoText() const; // the name of the step that Undo takes back; empty when none
    QString RedoText() const;
    void Undo();
    void Redo();

signals:
    // The configuration changed: an edit, undo, redo or a replacement. Emitted once per change,
    // after Modified is right, with what differs.
    void Changed(const TConfigChange& change);
    // The grid's cursor is on another channel; nothing in the configuration changed.
    void ChannelSelected(int channel);
    // The undo or redo texts or their availability changed.
    void HistoryChanged();

private:
    friend class TEditStep;
    bool Record(const QString& label, const void* source, const std::function<void()>& action);
    void Restore(const TConfigState& state, const TConfigState& from);
    void FollowClean(bool clean);

    // The stack's clean state is the saved file: none after a read, or once the saved state's
    // branch was dropped.
    TUiServices& services_;
    const LanguageCatalogue& catalogue_;
    QUndoStack* stack_;
    int depth_ = 0;          // nesting of Edit calls
    TConfigChange restored_; // what the last undo or redo changed
};

} // namespace kx5n
