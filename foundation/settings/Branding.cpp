#include "foundation/settings/Branding.h"

#include "foundation/settings/CUniStammdaten.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/translation/Translation.h"

namespace {

constexpr const char* kPortalWord = "nubilo";
constexpr int kPortalWordLength = 6;
constexpr const char* kMakerName = "Kovel Software";

CString Setting(const char* key, const char* defaultValue)
{
    CUniStammdaten store;
    return store.ReadGlobal(key, defaultValue);
}

CString Lower(const CString& text)
{
    CString lower(text);
    lower.MakeLower();
    return lower;
}

int FindPortalWord(const CString& text, char follower, int start)
{
    const CString lower = Lower(text);
    const CString pattern = CString(kPortalWord) + follower;
    return lower.Find(pattern, start);
}

// Markup around an address ("<link>www.example.de</link>", href="...") ends it as well.
bool EndsDomain(char c) { return c == ' ' || c == '/' || c == '\'' || c == '<' || c == '>' || c == '"'; }

} // namespace

CString GetPortalUrl()
{
    const CString host = Setting(kPortalHostKey, "");
    if (host.IsEmpty())
        return CString();
    return "https://" + host + "." + GetLanguageCode(CurrentLanguage());
}

CString GetMakerHost() { return Setting(kMakerHostKey, "127.0.0.1"); }

CString GetPortalHomeUrl()
{
    if (GetProductDescriptor().edition > 1)
        return Setting(kMakerHomeUrlKey, "");
    return Setting(kPortalHomeUrlKey, "");
}

CString ApplyBranding(const CString& text)
{
    if (GetProductDescriptor().edition == 0)
        return text;
    CString out(text);
    for (;;) {
        int at = FindPortalWord(out, ' ', 0);
        if (at < 0)
            at = FindPortalWord(out, '-', 0);
        if (at < 0)
            break;
        out.Delete(at, kPortalWordLength);
        out.Insert(at, kMakerName);
    }
    return ReplacePortalDomain(out);
}

CString ReplacePortalDomain(const CString& text)
{
    if (GetProductDescriptor().edition == 0)
        return text;
    CString domain = Setting(kMakerDomainKey, "");
    if (domain.IsEmpty())
        domain = GetMakerHost();
    CString out(text);
    // The search goes on after each replacement, so a maker domain that itself holds the
    // portal's word cannot make it loop.
    for (int at = FindPortalWord(out, '.', 0); at >= 0; at = FindPortalWord(out, '.', at + domain.GetLength())) {
        int end = at;
        while (end < out.GetLength() && !EndsDomain(out[end]))
            ++end;
        // A full stop after the name closes the sentence; it is not part of the name.
        while (end > at + kPortalWordLength + 1 && out[end - 1] == '.')
            --end;
        out = out.Left(at) + domain + out.Mid(end);
    }
    return out;
}

CString LoadBrandedText(UINT id)
{
    CString text;
    LoadText(text, id);
    return ApplyBranding(text);
}
