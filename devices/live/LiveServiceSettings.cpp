/*
 * Reads the live-service settings through a new settings object per call, so nothing is cached
 * here.
 */
#include "devices/live/LiveServiceSettings.h"

#include "foundation/settings/CUniStammdaten.h"
#include "foundation/bytes/Scrambler.h"

namespace {

constexpr const char* kDefaultNotificationApiKey = "Tm4YnEs5MeDk3TuAp0GdHn0ZtSr1OhAj4XhXq3SpXv2BySq1TzLk4DdBa3QmLl";

} // namespace

CString GetLiveServiceHost() { return CUniStammdaten().ReadGlobalTrimmed(kLiveServiceHostKey); }

CString GetNotificationUrl() { return CUniStammdaten().ReadGlobalTrimmed(kNotificationUrlKey); }

CString GetNotificationApiKey()
{
    const CString stored = CUniStammdaten().ReadGlobalTrimmed(kNotificationApiKeyKey);
    // Only a stored key is unscrambled; the default is already plain and must not go through
    // UnscrambleText.
    if (stored.IsEmpty())
        return kDefaultNotificationApiKey;
    return UnscrambleText(stored);
}
