#pragma once
// The options page's "Terminal einrichten" (command 32794): runs TerminalDlg with the stored
// picture name ("JpgName"), text colour ("Textcolor"), idle text ("TerminalText") and whether the
// autostart entry is there. On OK the three settings are written (the default colour as -1) and
// the autostart entry is created or removed, only when the box was changed; Cancel stores
// nothing (a picture chosen on the way is in the picture folder already). The terminal page
// reads the settings when it is next created. UI thread.
#include "platform/WinTypes.h"

class CWnd;

// The dialog's result (IDOK or IDCANCEL).
INT_PTR EditTerminalSettings(CWnd* parent);

// Whether the autostart entry named after "IconName" is in the autostart folder; false when the
// folder or the entry's file name cannot be named.
bool IsAutostartEntryPresent();
