/*
 * Carries the terminal settings from Stammdaten into one modal run of TerminalDlg and back, with
 * the autostart state taken beforehand as the value to compare against.
 */
#include "terminal/dialogs/TerminalOptions.h"

#include "devices/Stammdaten.h"
#include "devices/desktop/Autostart.h"
#include "devices/desktop/ShellLink.h"
#include "terminal/dialogs/TerminalDlg.h"

bool IsAutostartEntryPresent()
{
    const CString folder = GetStartupFolder();
    const CString file = GetShellLinkFileName(GetIconName());
    return !folder.IsEmpty() && !file.IsEmpty() && FileExistsInFolder(folder, file);
}

INT_PTR EditTerminalSettings(CWnd* parent)
{
    const bool autostart = IsAutostartEntryPresent();
    TerminalDlg dialog(parent);
    {
        // The block ends this settings object before the dialog opens; a second one does the
        // writing after OK.
        Stammdaten settings;
        dialog.m_textColor = settings.GetTextcolor();
        dialog.m_pictureName = settings.GetJpgName();
        dialog.m_terminalText = settings.GetTerminalText();
    }
    dialog.m_autostart = autostart ? 1 : 0;

    const INT_PTR result = dialog.DoModal();
    if (result != IDOK) return result;
    Stammdaten settings;
    settings.WriteGlobal("JpgName", dialog.m_pictureName);
    settings.WriteGlobalInt("Textcolor", dialog.m_textColor);
    settings.WriteGlobal("TerminalText", dialog.m_terminalText);
    // Any non-zero tick counts as on. With the entry present and the box still at 1, both sides
    // are true and the entry is left alone.
    if ((dialog.m_autostart != 0) != autostart) SetAutostart(dialog.m_autostart != 0);
    return result;
}
