/*
 * Asks the web host for the newest version and turns the reply into numbers. GetLatestVersion
 * passes this program's product id to QueryVersion, which fetches the text and gives it to
 * ReadVersionReply. A failure travels back as false, and GetLatestVersion turns it into -1 and 0.
 */
#include "data/update/VersionQuery.h"

#include <algorithm>

#include "data/update/HttpTextHelpers.h"
#include "data/update/UpdateHttp.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/text/Tokenizer.h"

bool ReadVersionReply(const CString& reply, VersionInfo& info)
{
    info = VersionInfo();
    const CString body = BodyText(reply);
    if (body.IsEmpty())
        return false;
    const CTokenizer lines(body, "\n");
    for (int i = 0; i < lines.GetCount(); ++i) {
        const CTokenizer parts(lines[i], "=");
        // Guards parts[1] below. "size=5120" gives the parts "size" and "5120"; when a name occurs
        // twice, the later line wins.
        if (parts.GetCount() < 2)
            continue;
        const CString name = parts[0];
        if (name.CompareNoCase("version") == 0)
            info.version = ReadLeadingInt(parts[1]);
        else if (name.CompareNoCase("size") == 0)
            info.installerSize = std::max(ReadLeadingInt(parts[1]), 0);  // below 1: not known
        else if (name.CompareNoCase("file") == 0)
            info.installerFileName = parts[1];
    }
    return true;
}

bool QueryVersion(const CString& productId, VersionInfo& info)
{
    // Cleared here as well, because ReadVersionReply does not run when the request fails.
    info = VersionInfo();
    CString reply;
    if (!HttpGetText(GetMakerHost(), FormatString("getversion.php?pid=%s", productId.GetString()), reply))
        return false;
    return ReadVersionReply(reply, info);
}

bool GetLatestVersion(int& version, int& installerSize)
{
    VersionInfo info;
    if (!QueryVersion(GetProductDescriptor().versionProductId, info)) {
        version = -1;
        installerSize = 0;
        return false;
    }
    version = info.version;
    installerSize = info.installerSize;
    return true;
}
