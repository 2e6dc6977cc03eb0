#include "devices/live/LiveServiceSettings.h"

#include "foundation/settings/CUniStammdaten.h"
#include "foundation/bytes/Scrambler.h"

namespace {

constexpr const char* kDefaultNotificationApiKey = "Tm4RkWq8ZnVb2HxJc7LpYd3GsNf9QaEu6KoBi1MwXt5PrCj8UeDh0SgAv4FyLz";

CString Setting(const char* key)
{
    CUniStammdaten store;
    CString value = store.ReadGlobal(key, "");
    value.Trim();
    return value;
}

} // namespace

CString GetLiveServiceHost() { return Setting(kLiveServiceHostKey); }

CString GetNotificationUrl() { return Setting(kNotificationUrlKey); }

CString GetNotificationApiKey()
{
    const CString stored = Setting(kNotificationApiKeyKey);
    if (stored.IsEmpty())
        return kDefaultNotificationApiKey;
    return UnscrambleText(stored);
}
