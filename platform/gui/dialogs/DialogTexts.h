#pragma once
// The window system's own dialogs (the open and save dialogs, the print dialog, the plain
// message box) speak the application's language through a translator that the application
// installs: their texts are written in German, and the translator gets each one (ANSI) and
// gives what is shown. Without one the German texts stand. Installed on the user-interface
// thread at start-up, before the first dialog; the dialogs call it on that thread.
#include <functional>
#include <string>
#include <string_view>

namespace platform::gui {

using DialogTextTranslator = std::function<std::string(const std::string& german)>;

// An empty translator removes the one installed.
void SetDialogTextTranslator(DialogTextTranslator translator);

// The German text (UTF-8, as the code writes it) as the dialog shows it: in the ANSI code page
// and translated.
std::string DialogText(std::string_view germanUtf8);

} // namespace platform::gui
