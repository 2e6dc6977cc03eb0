#pragma once
// The build helper "/version": the program writes its version number into "version.htm" in
// the build's output folder, prints it and ends without opening a window.
#include "platform/CString.h"

// The version number: string resource 100, empty when the resource is missing.
inline constexpr unsigned kVersionStringId = 100;

// True when the command line, lower-cased, holds "/version" anywhere.
bool IsVersionCommand(const CString& commandLine);

// The output folder of this build, fixed when the program was compiled, with a trailing "/".
CString GetVersionFolder();

// Creates or empties folder + "version.htm", writes the version number without a line end and
// prints "Version <number>" on the standard output. When the file cannot be created nothing is
// written or printed. False in that case.
bool WriteVersionFile(const CString& folder);
