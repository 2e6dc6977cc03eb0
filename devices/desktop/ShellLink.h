#pragma once
// Shell links, as the desktop sessions of this system know them: a link is an XDG desktop
// entry ("<name>.desktop"), and the user's Startup folder is the XDG autostart folder
// ($XDG_CONFIG_HOME/autostart, ~/.config/autostart when unset), whose entries the session
// starts at login. Paths are ANSI text with "/" separators. Any thread may call these.
#include "platform/CString.h"

// The autostart folder with a trailing "/"; empty when it cannot be named.
CString GetStartupFolder();

// True when folder + fileName exists (a "/" is put between them when the folder lacks one).
bool FileExistsInFolder(const CString& folder, const CString& fileName);

// The file name of the link called name: its last path component followed by ".desktop";
// empty when name gives no file name ("", "." or "..").
CString GetShellLinkFileName(const CString& name);

// Writes the link called name into folder (created when missing), replacing one of that
// name: it starts target, has name as its name and description, and as working folder
// workingFolder, or, when that is empty, the target's folder. False when the name gives no
// file name or the file cannot be written.
bool CreateShellLink(const CString& target, const CString& name, const CString& folder,
                     const CString& workingFolder = CString());

// Removes the link called name from the Startup folder when it is there; a failure is
// ignored. Always 1.
int DeleteStartupLink(const CString& name);
