/*
 * Keeps one editor host for the whole program and sends edits, keystroke edits and channel moves
 * to its document; while no host is set, edits are dropped.
 */
#include "EditorHost.h"

#include "Globals.h"
#include "TDocument.h"

namespace kx5n {

namespace {
TEditorHost* gHost = nullptr;
} // namespace

TEditorHost* EditorHost() {
    return gHost;
}

void SetEditorHost(TEditorHost* host) {
    gHost = host;
}

void CommitEdit(const QString& label, const std::function<void()>& store) {
    if (gHost)
        gHost->Document().Edit(label, store);
}

void CommitTyping(const QString& label, const void* field, const std::function<void()>& store) {
    if (gHost)
        gHost->Document().EditTyping(label, field, store);
}

// With no host, the channel is stored straight in gAll and nothing is announced.
void SelectChannel(int channel) {
    if (gHost)
        gHost->Document().SelectChannel(channel);
    else
        gAll.CurrentChannel = channel;
}

} // namespace kx5n
