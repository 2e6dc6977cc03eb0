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

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A name such as "maker.example" that "www." may stand before: dot-separated labels of letters,
// digits and hyphens, at least two, the last one with a letter. An address ("127.0.0.1"), a
// port ("maker.example:8443") or a single name ("localhost") is none.
bool IsPlainDomainName(const CString& name)
{
    int labels = 0;
    bool lastHasLetter = false;
    int start = 0;
    for (int i = 0; i <= name.GetLength(); ++i) {
        if (i < name.GetLength() && name[i] != '.') {
            const char c = name[i];
            if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '-') return false;
            continue;
        }
        if (i == start) return false;  // an empty label
        lastHasLetter = false;
        for (int j = start; j < i; ++j) lastHasLetter = lastHasLetter || IsLetter(name[j]);
        ++labels;
        start = i + 1;
    }
    return labels >= 2 && lastHasLetter;
}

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
        // "www.127.0.0.1:8443" names nothing: the prefix goes with the portal's name.
        int start = at;
        if (start >= 4 && out.Mid(start - 4, 4).CompareNoCase("www.") == 0 && !IsPlainDomainName(domain))
            start -= 4;
        out = out.Left(start) + domain + out.Mid(end);
        at = start;
    }
    return out;
}

CString LoadBrandedText(UINT id)
{
    CString text;
    LoadText(text, id);
    return ApplyBranding(text);
}
