/*
 * Keeps the shared options in one map that is filled with defaults first and then overwritten by
 * the service's values. The order matters, because the request lists the keys the map holds at
 * that moment. Writing an option goes straight to the service and bypasses the map.
 */
#include "devices/webapi/CloudOptions.h"

#include "devices/webapi/ApiSession.h"
#include "devices/webapi/ApiValues.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/translation/Translation.h"

namespace {

constexpr UINT kTextSunbed = 161;
constexpr UINT kTextDrinks = 162;
constexpr UINT kTextCurrency = 164;
// Fallbacks by position, used for rates the option text does not reach.
constexpr int kDefaultVatRates[] = {0, 700, 1900};

Uni::MapT<CString, CString>& OptionMap()
{
    static Uni::MapT<CString, CString> options("");
    return options;
}

bool g_loaded = false;  // UI thread, as the map

// The currency is drawn inside markup texts (the fee lines): only a short plain text is taken.
constexpr int kMaxCurrencyLength = 8;

bool IsPlainCurrency(const CString& value)
{
    return value.GetLength() <= kMaxCurrencyLength && value.FindOneOf("<>") < 0;
}

} // namespace

Uni::MapT<CString, CString>& GetCloudOptions()
{
    Uni::MapT<CString, CString>& options = OptionMap();
    // An empty map marks the first call. A failed load leaves the defaults in place, so later
    // calls do not ask again from here.
    if (options.IsEmpty()) {
        options.Set(kOptionCurrency, TextFromId(kTextCurrency));
        options.Set(kOptionDecimalSeparator, ",");
        options.Set(kOptionVatRates, "0,700,1900");
        options.Set(kOptionSunbedName, TextFromId(kTextSunbed));
        options.Set(kOptionDrinksName, TextFromId(kTextDrinks));
        LoadCloudOptions();
    }
    return options;
}

bool LoadCloudOptions()
{
    // Uses the bare map, as GetCloudOptions would call back into this function while the map is
    // empty.
    Uni::MapT<CString, CString>& options = OptionMap();
    CMyStringArray names;
    for (int i = 0; i < options.GetCount(); ++i)
        names.Add(options.GetKeyAt(i));
    CMyStringArray lines;
    lines.Add("names=" + names.Join(",", false));

    ApiResult reply;
    // Leaves before any Set, so a refused or failed request changes neither the map nor the loaded
    // flag.
    if (!GetApiSession().Call("getopt.php", lines, reply) || reply.m_header.GetInt("result") != 1)
        return false;
    for (int i = 0; i < reply.m_rows.GetCount(); ++i) {
        const CSqlItem& row = reply.m_rows.GetRow(i);
        const CString& name = row.GetString("name");
        // A row without a value field is skipped, but one whose value is empty is stored.
        if (name.IsEmpty() || !row.HasField("value"))
            continue;
        const CString value = UnescapeApiValue(row.GetString("value"));
        // The check runs on the unescaped value, since that is the text which gets drawn.
        if (name != kOptionCurrency || IsPlainCurrency(value))
            options.Set(name, value);
    }
    g_loaded = true;
    return true;
}

bool AreCloudOptionsLoaded() { return g_loaded; }

void ResetCloudOptionsForTesting()
{
    OptionMap().RemoveAll();
    g_loaded = false;
}

bool SetCloudOption(const CString& name, const CString& value)
{
    CMyStringArray lines;
    lines.Add("name=" + name);
    lines.Add("section=GLOBAL");
    // The value goes under the name "section" too; the service takes the second one as the value.
    lines.Add("section=" + EscapeApiValue(value));
    ApiResult reply;
    return GetApiSession().Call("setopt.php", lines, reply) && reply.m_header.GetInt("result") == 1;
}

void LoadVatRates(Uni::ArrayT<int>& rates)
{
    rates.RemoveAll();
    const std::vector<CString> parts = SplitAt(GetCloudOptions().Get(kOptionVatRates), ",");
    // The default list sets the count, so "500,800" gives 500, 800, 1900 and a fourth part is
    // ignored.
    for (size_t i = 0; i < std::size(kDefaultVatRates); ++i)
        rates.Add(i < parts.size() ? ReadLeadingInt(parts[i]) : kDefaultVatRates[i]);
}
