/*
 * Looks for the command in a lower-cased copy of the command line and passes the version resource
 * first to a file, then to the standard output.
 */
#include "terminal/app/VersionCommand.h"

#include <cstdio>

#include "platform/files/NativePath.h"

#ifndef VEK_VERSION_FOLDER
#error "VEK_VERSION_FOLDER must name the build's output folder"
#endif

bool IsVersionCommand(const CString& commandLine)
{
    CString lower = commandLine;
    lower.MakeLower();
    return lower.Find("/version") >= 0;
}

CString GetVersionFolder() { return VEK_VERSION_FOLDER; }

bool WriteVersionFile(const CString& folder)
{
    // The resource as it stands, untranslated: a number is the same in every language.
    CString version;
    if (!version.LoadString(kVersionStringId))
        version.Empty();
    // The folder is joined without a separator, so it must end in one. Binary mode writes the
    // characters unchanged.
    std::FILE* file = std::fopen(platform::ToNativePath(folder + "version.htm").c_str(), "wb");
    if (!file)
        return false;
    std::fwrite(version.GetString(), 1, size_t(version.GetLength()), file);
    std::fclose(file);
    std::printf("Version %s", version.GetString());
    // The text has no line end, so the flush hands it over at once even when the output is
    // buffered.
    std::fflush(stdout);
    return true;
}
