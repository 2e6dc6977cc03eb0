/*
 * Decides whether an update may be offered: the network share and key tests come first, so that no
 * version query is made when either rules it out.
 */
#include "data/update/UpdateCheck.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include "data/update/InstallerSignature.h"
#include "data/update/VersionQuery.h"
#include "foundation/system/Folders.h"
#include "platform/files/NativePath.h"

bool IsProgramOnNetworkShare()
{
    struct statfs status {};
    if (statfs(platform::ToNativePath(GetProgramFolder()).c_str(), &status) != 0)
        return false;
    // The cast and mask keep the low 32 bits, since a signed f_type could otherwise sign-extend a
    // magic number with its top bit set.
    switch (static_cast<unsigned long>(status.f_type) & 0xFFFFFFFFUL) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

bool FindNewerVersion(int ownVersion, int& version, int& installerSize)
{
    version = -1;
    installerSize = 0;
    if (IsProgramOnNetworkShare() || !IsInstallerKeyUsable(GetInstallerPublicKey()))
        return false;
    return GetLatestVersion(version, installerSize) && version >= 0 && version > ownVersion;
}
