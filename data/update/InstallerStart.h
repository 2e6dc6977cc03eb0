#pragma once
// The last steps of an update: the downloaded installer is checked and started.
//
// The installer lies under its own name (the product descriptor's installerFileName, never a name
// the server gives) in the program folder. Its detached signature "download/<name>.sig" is fetched
// from the maker's web host into memory (at most kSignatureLimit bytes); the installer's bytes are
// read once into a sealed in-memory copy (SealedFile.h, at most kInstallerLimitBytes), the
// signature is verified over the announced version's line and that copy against the profile's key
// (InstallerSignature.h) and the copy is what starts (DetachedStart.h): argv[0] the installer's
// full path and no parameters, the program folder as working folder, the process's environment with
// "NubiloUpdate" set to the program folder. Nothing of this passes through a shell.
#include <cstddef>

#include "platform/CString.h"

inline constexpr size_t kSignatureLimit = 4 * 1024;
inline constexpr const char* kUpdateEnvironmentName = "NubiloUpdate";

// True when the installer, announced as version, was verified and started; the caller then
// ends the program. False, with nothing started, for a version that is not above the running
// program's or without a usable key (both without a request), when the signature cannot be
// fetched, when the installer cannot be read or is too large, and when the signature does not
// verify for this version and these bytes.
bool StartSignedInstaller(const CString& installerFileName, int version);
