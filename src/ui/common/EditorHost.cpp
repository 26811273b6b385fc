#include "EditorHost.h"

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

} // namespace kx5n
