#pragma once
// Start-up steps of the terminal that need no window, run before the first one: the string
// tables, the language files' fallback, the screen DPI and the HTTP client's settings from
// "data.ini", and the handler that frees what an undelivered WM_LIVE_DATA carried. UI thread.

// The key in section "GLOBAL" naming a PEM file of the certificate authorities that HTTPS peers
// are checked against; empty: the system's store.
inline constexpr const char* kHttpCaFileKey = "HttpCaFile";

// The string tables; a language file missing beside the program is taken from the compiled-in
// copy. Before the framework starts (which installs the window system's resources and loads
// the language).
void InstallTerminalResources();

// The screen DPI and the HTTP client's CA file, as the settings give them.
void ApplyTerminalSettings();

// A WM_LIVE_DATA that cannot be delivered any more (the main window is gone) frees its event.
void InstallLostMessageHandler();
