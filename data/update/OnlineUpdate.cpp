/*
 * Runs the update as a sequence in which each step needs the one before: version query, question,
 * download, then check and start. The version found by the query is carried through to the
 * signature check.
 */
#include "data/update/OnlineUpdate.h"

#include "data/update/InstallerDownloadDialog.h"
#include "data/update/InstallerStart.h"
#include "data/update/UpdateCheck.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/system/Folders.h"
#include "foundation/system/MessageBoxes.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/translation/Translation.h"

int OwnVersionNumber()
{
    InstallStringResources();
    CString text;
    // Without the resource the result is 0, so any offered version from 1 up counts as newer.
    if (!text.LoadString(GetProductDescriptor().versionResource))
        return 0;
    return ReadLeadingInt(text);
}

bool DownloadInstaller(const CString& installerFileName, int installerSize, CWnd* parent)
{
    InstallerDownload download;
    download.path = FormatString("download/%s", installerFileName.GetString());
    download.target = GetProgramPath(installerFileName);
    download.range = installerSize;
    return RunInstallerDownloadDialog(download, parent);
}

bool SilentInternetUpdate(const CString& installerFileName, CWnd* parent)
{
    int version = -1;
    int installerSize = 0;
    if (!FindNewerVersion(OwnVersionNumber(), version, installerSize))
        return false;
    // Anything but Yes stops here, before a byte of the installer is requested.
    if (ShowMessageBoxById(kNewVersionQuestionId, kNewVersionQuestionStyle, kNewVersionQuestionSeconds) != IDYES)
        return false;
    return DownloadInstaller(installerFileName, installerSize, parent) &&
           StartSignedInstaller(installerFileName, version);
}
