/*
 * Chains the checks before an installer starts, each failure ending the chain: version and key
 * first, then the signature's download, the sealed copy, the verification and the start.
 */
#include "data/update/InstallerStart.h"

#include <string>

#include "data/update/DetachedStart.h"
#include "data/update/InstallerSignature.h"
#include "data/update/OnlineUpdate.h"
#include "data/update/SealedFile.h"
#include "data/update/UpdateHttp.h"
#include "foundation/settings/Branding.h"
#include "foundation/system/Folders.h"
#include "platform/files/NativePath.h"

bool StartSignedInstaller(const CString& installerFileName, int version)
{
    const CString key = GetInstallerPublicKey();
    if (version <= OwnVersionNumber() || !IsInstallerKeyUsable(key))
        return false;
    std::string signature;
    if (!HttpGetBytes(GetMakerHost(), FormatString("download/%s.sig", installerFileName.GetString()),
                      kSignatureLimit, signature))
        return false;
    const CString path = GetProgramPath(installerFileName);
    SealedFile installer;
    if (!installer.CopyFrom(path, size_t(kInstallerLimitBytes), SignedVersionLine(version)) ||
        !VerifyInstallerSignature(key, installer.WithLead(), signature))
        return false;
    const std::string folder = platform::ToNativePath(GetProgramFolder());
    // The descriptor of the verified copy is what runs, while path only supplies argv[0]; a file
    // replaced on disk after the copy changes nothing. The installer object must live until this
    // call returns.
    return StartDetachedFromFd(installer.Fd(), platform::ToNativePath(path), folder,
                               EnvironmentWith(kUpdateEnvironmentName, folder));
}
