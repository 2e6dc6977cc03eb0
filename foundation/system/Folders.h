#pragma once
// Where the program's files live: everything below the folder that is current when the
// program starts ("daten" for data, "bilder" for pictures, "tmp" for temporary files).
// Paths use "/" as separator.
//
// A name handed to these operations may come from outside (a picture name from the
// settings, a file name from a server): it never leads out of its folder. The data, picture
// and temporary paths take only the last component of the name, and "." or ".." name
// nothing; the current-folder and program paths keep subfolders but drop "." and ".."
// components and leading separators.
//
// Any thread may call these; the folders are read once and then only copied.
#include <functional>

#include "platform/CString.h"

// The current folder at the first call, ending with "/"; empty (and asked again at the
// next call) while it cannot be read.
CString GetCurrentFolder();
CString GetCurrentFolderPath(const CString& name);
// The program folder: assigned once at start-up; the current folder while not assigned.
CString GetProgramFolder();
void SetProgramFolder(const CString& folder);
// Start-up: assigns the program folder the folder of the running program's own file, so that
// nothing is taken from whatever folder the program was started in. False, with nothing
// assigned, when the system cannot name the file.
bool SetProgramFolderFromExecutable();
CString GetProgramPath(const CString& name);

CString GetDataPath(const CString& name);
CString GetPicturePath(const CString& name);
// The temporary folder without a trailing separator for the empty name.
CString GetTempFolderPath(const CString& name);

// The path with a folder separator appended, unless it is empty or already ends in one.
CString AppendBackslash(const CString& path);

// The last path component of name, or the empty text for "." and "..".
CString ConfineToFolder(const CString& name);
// name without leading separators and without "." and ".." components.
CString ConfineBelowFolder(const CString& name);

// Runs save under the lock that writes of "data.ini" in the data folder take, for the other
// files there that several terminals write (the group lists, the caches), so that one writer
// at a time replaces them. False when the lock cannot be had (save then does not run), else
// save's result.
bool WithDataFolderLock(const std::function<bool()>& save);

bool RemoveFile(const CString& path);
bool FileExists(const CString& path);

// Makes folder the current folder as seen by GetCurrentFolder. For tests only.
void SetCurrentFolderForTesting(const CString& folder);
