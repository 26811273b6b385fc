#pragma once
// The document: the configuration the windows edit, the file it belongs to, whether it differs
// from that file, and the grid's cursor. It is the one way a user's change reaches the
// configuration: every editor runs its change through Edit, which makes it one step of the undo
// history and tells the windows what changed. Undo and redo put the configuration back exactly,
// byte for byte. It is also the only notifier: every change, whatever made it, is announced once
// through Changed.

#include "ConfigState.h"
#include "TALL.h"

#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

namespace kx5n {

class LanguageCatalogue;
struct TUiServices;

class ConfigDocument : public QObject {
    Q_OBJECT
public:
    // An edit that fails is shown in services' error box, in catalogue's language.
    ConfigDocument(TUiServices& services, const LanguageCatalogue& catalogue,
                   QObject* parent = nullptr);
    ~ConfigDocument() override;

    // The configuration the document edits.
    TALL& Config() { return all_; }
    const TALL& Config() const { return all_; }

    // Path of the configuration's data file; empty when it has none.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }

    // True while the configuration differs from its saved state: the undo history's clean
    // state, which a save marks and a read or a fresh start without a file leaves out.
    bool Modified() const;

    // The channel the grid's cursor is on, from 1.
    int CurrentChannel() const { return currentChannel_; }
    // Moves the cursor without telling anyone: a window that shows one channel follows its own
    // choice. SelectChannel tells the windows.
    void SetCurrentChannel(int channel) { currentChannel_ = channel; }

    // Runs action on the configuration as one step named label. When the action
    // changed anything, the step is recorded, and Changed is emitted. When it
    // throws, the configuration is put back as it was, the error is shown in the error box and
    // false is returned: no exception leaves this function. An Edit inside an action belongs to
    // the outer step.
    bool Edit(const QString& label, const std::function<void()>& action);
    // Edit for one keystroke in the text field source: while the newest step was made by the
    // same field and is not the saved state, the change joins that step and takes its label.
    bool EditTyping(const QString& label, const void* source, const std::function<void()>& action);

    // Forgets every step: the configuration was replaced (New, Open, a read, a model change) or
    // the language changed. modified says whether this state is unsaved (a read) or the saved
    // one.
    void ResetHistory(bool modified = false);
    // The configuration was just written to a file: this state is the saved one.
    void MarkSaved();
    // The whole configuration was replaced outside the history (New, Open, a read, a model
    // change): announces it and forgets every step; modified as for ResetHistory.
    void Replaced(bool modified = false);

    // Moves the grid's cursor to channel; announced when it moves.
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
    // Modified changed: an edit, an undo back to the saved state, a save or a replacement.
    void ModifiedChanged(bool modified);

private:
    friend class EditStep;
    bool Record(const QString& label, const void* source, const std::function<void()>& action);
    void Restore(const TConfigState& state, const TConfigState& from);

    // The stack's clean state is the saved file: none after a read, or once the saved state's
    // branch was dropped.
    TUiServices& services_;
    const LanguageCatalogue& catalogue_;
    TALL all_;
    QUndoStack* stack_;
    QString fileName_;
    int currentChannel_ = 1;
    int depth_ = 0;          // nesting of Edit calls
    TConfigChange restored_; // what the last undo or redo changed
};

} // namespace kx5n
