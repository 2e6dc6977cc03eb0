/*
 * Gives the terminal's settings typed getters and setters on top of the inherited store; the class
 * adds no fields of its own. Global numbers are fetched as text and pass through NumberOrDefault,
 * both in the single getters and in the ones that read two values together. The account and the
 * relay password are scrambled on writing and restored on reading. The card reader, the NFC tag
 * and the safety notice come from the local section, the rest from the global one.
 */
#include "devices/Stammdaten.h"

#include "devices/relay/RelaisItem.h"
#include "foundation/bytes/Scrambler.h"
#include "foundation/text/ParseHelpers.h"
#include "foundation/translation/Translation.h"

namespace {

constexpr const char* kUserKey = "user";
constexpr const char* kPasswordKey = "pw";
constexpr const char* kRelayPasswordKey = "RelaisPasswort";
constexpr UINT kDefaultTerminalText = 1041;

// Index 3 gives "Relais3". The bare key "Relais" is a different setting, the serial port.
CString RelaisItemKey(int index)
{
    CString key;
    key.Format("Relais%d", index);
    return key;
}

} // namespace

CString Stammdaten::GetUser() { return ReadGlobalScrambled(kUserKey); }

CString Stammdaten::GetPw() { return ReadGlobalScrambled(kPasswordKey); }

// Must write the scrambled form, because GetUser reads the key through ReadGlobalScrambled; the
// same holds for the other password setters.
void Stammdaten::SetUser(const CString& user) { WriteGlobal(kUserKey, ScrambleText(user, 0)); }

void Stammdaten::SetPw(const CString& password) { WriteGlobal(kPasswordKey, ScrambleText(password, 0)); }

// The default replaces only an empty text. With a default of 30, "" gives 30, "45 min" gives 45
// and "abc" gives 0.
int Stammdaten::NumberOrDefault(const CString& text, int defaultValue)
{
    return text.IsEmpty() ? defaultValue : ReadLeadingInt(text);
}

int Stammdaten::ReadGlobalNumber(const char* key, int defaultValue)
{
    // A missing key is read as the empty text, so missing and empty values both end in the
    // default.
    return NumberOrDefault(ReadGlobal(key, ""), defaultValue);
}

int Stammdaten::GetRelais() { return ReadGlobalNumber("Relais", 0); }

int Stammdaten::GetRelaisAnzahl() { return ReadGlobalNumber("RelaisAnzahl", 1); }

int Stammdaten::GetRelaisWdh() { return ReadGlobalNumber("RelaisWdh", 0); }

int Stammdaten::GetRelaisTyp() { return ReadGlobalNumber("RelaisTyp", 0); }

CString Stammdaten::GetRelaisIp() { return ReadGlobal("RelaisIp", ""); }

int Stammdaten::GetGebuehrGetraenk() { return ReadGlobalNumber("GebuehrGetraenk", 0); }

int Stammdaten::GetSperrenGetraenk() { return ReadGlobalNumber("SperrenGetraenk", 30); }

int Stammdaten::GetUstGetraenk() { return ReadGlobalNumber("UstGetraenk", 2); }

void Stammdaten::SetRelais(int port) { WriteGlobalInt("Relais", port); }

void Stammdaten::SetRelaisAnzahl(int uses) { WriteGlobalInt("RelaisAnzahl", uses); }

void Stammdaten::SetRelaisWdh(int period) { WriteGlobalInt("RelaisWdh", period); }

void Stammdaten::SetRelaisTyp(int type) { WriteGlobalInt("RelaisTyp", type); }

void Stammdaten::SetRelaisIp(const CString& address) { WriteGlobal("RelaisIp", address); }

void Stammdaten::SetGebuehrGetraenk(int cents) { WriteGlobalInt("GebuehrGetraenk", cents); }

void Stammdaten::SetSperrenGetraenk(int minutes) { WriteGlobalInt("SperrenGetraenk", minutes); }

void Stammdaten::SetUstGetraenk(int vatIndex) { WriteGlobalInt("UstGetraenk", vatIndex); }

CString Stammdaten::GetRelaisPasswort()
{
    const CString password = ReadGlobalScrambled(kRelayPasswordKey);
    // A relay whose password was never set is therefore addressed with the one it was delivered
    // with.
    return password.IsEmpty() ? CString(DefaultRelaisPasswort) : password;
}

void Stammdaten::SetRelaisPasswort(const CString& password)
{
    WriteGlobal(kRelayPasswordKey, ScrambleText(password, 0));
}

void Stammdaten::GetRelaisItem(int index, RelaisItem& item)
{
    item.FromText(ReadGlobal(RelaisItemKey(index), ""));
}

// GetRelaisItem hands this text to FromText, so a change to the record's format has to be made in
// both conversions.
void Stammdaten::SetRelaisItem(int index, const RelaisItem& item) { WriteGlobal(RelaisItemKey(index), item.ToText()); }

int Stammdaten::GetTerminalTyp() { return ReadGlobalNumber("TerminalTyp", 0); }

int Stammdaten::GetSolarHinweis() { return ReadLocalInt("SolarHinweis", 1); }

int Stammdaten::GetGebuehrSolar() { return ReadGlobalNumber("GebuehrSolar", 0); }

int Stammdaten::GetProMinute() { return ReadGlobalNumber("ProMinute", 0); }

Stammdaten::SunbedFees Stammdaten::GetSunbedFees()
{
    // The values come back in the order of the keys, so the list and the indexes below must change
    // together. Reading both at once keeps a fee from being paired with a per-minute flag of
    // another moment.
    const std::vector<CString> values = ReadGlobals({"GebuehrSolar", "ProMinute"});
    return SunbedFees{NumberOrDefault(values[0], 0), NumberOrDefault(values[1], 0) != 0};
}

Stammdaten::DrinksRules Stammdaten::GetDrinksRules()
{
    const std::vector<CString> values = ReadGlobals({"GebuehrGetraenk", "SperrenGetraenk"});
    // The default of 30 minutes also stands in GetSperrenGetraenk and in the DrinksRules struct;
    // keep the three equal.
    return DrinksRules{NumberOrDefault(values[0], 0), NumberOrDefault(values[1], 30)};
}

int Stammdaten::GetUstSolar() { return ReadGlobalNumber("UstSolar", 2); }

CString Stammdaten::GetJpgName() { return ReadGlobal("JpgName", ""); }

// The default is translated on each call, even when the key exists, so it follows a change of
// language.
CString Stammdaten::GetTerminalText() { return ReadGlobal("TerminalText", TextFromId(kDefaultTerminalText)); }

// The default is -1 because 0 is already a colour choice, white.
int Stammdaten::GetTextcolor() { return ReadGlobalNumber("Textcolor", -1); }

int Stammdaten::GetCorvanUebertragen() { return ReadGlobalNumber("CorvanUebertragen", 0); }

int Stammdaten::GetLeser() { return ReadLocalInt("Leser", 0); }

int Stammdaten::GetBaudrate() { return ReadLocalInt("Baudrate", 9600); }

CString Stammdaten::GetNfcId() { return ReadLocal("NfcId", ""); }
