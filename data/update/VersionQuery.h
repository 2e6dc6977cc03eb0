#pragma once
// The version query: which version of a product the maker's web host offers, and how large its
// installer is. The host (GetMakerHost) answers "getversion.php?pid=<product id>" with an HTML
// page whose body holds lines "name=value" separated by line feeds: "version" (the newest
// version number), "size" (the installer's size, the download's progress range) and "file"
// (the installer's name on the server, read but not used). Names ignore case; other lines
// are skipped.
#include "platform/CString.h"

struct VersionInfo {
    int version = 0;            // 0 until the reply gives one
    int installerSize = 0;      // in KiB; 0 until the reply gives one above 0 (not known)
    CString installerFileName;  // empty until the reply gives one
};

// The reply's lines into info, which is cleared first. False when the reply has no body
// (BodyText); true otherwise, even when no line matched. Numbers are read as the C library
// reads them, up to the first non-digit (a CR before the line feed is harmless), saturated.
bool ReadVersionReply(const CString& reply, VersionInfo& info);

// One version query for the product id on the maker's web host (HttpGetText). False when the
// request or the reply failed; info is cleared either way.
bool QueryVersion(const CString& productId, VersionInfo& info);

// The newest version and installer size of this program (the product descriptor's
// versionProductId); on failure version is -1 and installerSize 0.
bool GetLatestVersion(int& version, int& installerSize);
