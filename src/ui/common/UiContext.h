#pragma once
// What the main window hands each window, model and dialog it makes: the document it edits, the
// program's settings, the language catalogue its texts come from and the services it asks of the
// world around it. References only: the main window owns them all and outlives its windows.

namespace kx5n {

class LanguageCatalogue;
class ConfigDocument;
struct ProgramSettings;
struct TUiServices;

struct TUiContext {
    ConfigDocument& Document;
    ProgramSettings& Settings;
    const LanguageCatalogue& Catalogue;
    TUiServices& Services;
};

} // namespace kx5n
