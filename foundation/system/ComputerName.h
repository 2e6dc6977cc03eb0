#pragma once
// What this computer is called, and the settings-section name made from it, by which
// terminals sharing one data folder keep their own settings apart.
#include "platform/CString.h"

// This computer's name (the host name's first label in upper case, up to 15 characters);
// empty, and asked again at the next call, while the system cannot give it. Any thread.
CString GetComputerNameCached();

// The text reduced to a settings-section name: the German umlauts, sharp s and é/è become
// plain letters, then only A-Z, a-z, 0-9, "_", "-" and blanks remain.
CString MakeSectionName(const CString& text);

// The Windows generation the framework asks for; always 10 here.
int GetWindowsVersion();

// Puts a name in place of the system's (empty restores it). For tests only.
void SetComputerNameForTesting(const CString& name);
