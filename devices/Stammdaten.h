#pragma once
// The terminal's settings: typed accessors for its own keys on the settings store. Built
// where it is needed, like CUniStammdaten, on any thread.
#include "foundation/settings/CUniStammdaten.h"

class RelaisItem;

class Stammdaten : public CUniStammdaten {
public:
    using CUniStammdaten::CUniStammdaten;

    // The web API account, kept in "GLOBAL" ("user", "pw") in the scrambled form; the plain
    // texts, empty when not set.
    CString GetUser();
    CString GetPw();
    void SetUser(const CString& user);
    void SetPw(const CString& password);

    // Relay settings in "GLOBAL"; an empty value gives the default named.
    int GetRelais();              // "Relais": COM port of a serial relay, 0 none
    int GetRelaisAnzahl();        // "RelaisAnzahl": free uses per period, 1
    int GetRelaisWdh();           // "RelaisWdh": period of the free uses (0 day, 1 week, 2 month), 0
    int GetRelaisTyp();           // "RelaisTyp": relay driver, 0
    CString GetRelaisIp();        // "RelaisIp": web relay address ("host" or "host:port"), empty
    int GetGebuehrGetraenk();     // "GebuehrGetraenk": drinks fee in cents, 0
    int GetSperrenGetraenk();     // "SperrenGetraenk": minutes between two free drinks, 30
    int GetUstGetraenk();         // "UstGetraenk": VAT list index of the drinks fee, 2
    void SetRelais(int port);
    void SetRelaisAnzahl(int uses);
    void SetRelaisWdh(int period);
    void SetRelaisTyp(int type);
    void SetRelaisIp(const CString& address);
    void SetGebuehrGetraenk(int cents);
    void SetSperrenGetraenk(int minutes);
    void SetUstGetraenk(int vatIndex);

    // "RelaisPasswort": the web relay's password, kept scrambled; the empty text stands for
    // the password the relays are delivered with.
    static constexpr const char* DefaultRelaisPasswort = "pelzo";
    CString GetRelaisPasswort();
    void SetRelaisPasswort(const CString& password);

    // Channel `index` from the record "Relais<index>" (see RelaisItem::ToText); the channel is
    // reset first, so a missing record gives the defaults.
    void GetRelaisItem(int index, RelaisItem& item);
    void SetRelaisItem(int index, const RelaisItem& item);

    // The terminal's own settings. Numbers: an empty value gives the default named, any other
    // text its leading decimal number (0 when it starts with none). Texts: a missing key gives
    // the default, a key present with an empty value the empty text.
    int GetTerminalTyp();         // "TerminalTyp": 0 sunbed control, 1 drinks dispenser; 0
    int GetSolarHinweis();        // "SolarHinweis", this computer's section: safety notice still due; 1
    int GetGebuehrSolar();        // "GebuehrSolar": sunbed fee in cents, 0 none; 0
    int GetProMinute();           // "ProMinute": not 0: the sunbed fee is a price per minute; 0
    int GetUstSolar();            // "UstSolar": VAT list index of the sunbed fee; 2
    CString GetJpgName();         // "JpgName": background picture in "bilder", empty the default one
    CString GetTerminalText();    // "TerminalText": the idle text; string 1041, translated now
    int GetTextcolor();           // "Textcolor": -1 by terminal type, 0 white, other values dark; -1
    int GetCorvanUebertragen();   // "CorvanUebertragen": 1 once the sibling's devices were offered; 0

    // What a check-in needs of the fees, from one reading of the file.
    struct SunbedFees {
        int fee = 0;             // GetGebuehrSolar
        bool perMinute = false;  // GetProMinute() != 0
    };
    SunbedFees GetSunbedFees();
    struct DrinksRules {
        int fee = 0;             // GetGebuehrGetraenk
        int lockMinutes = 30;    // GetSperrenGetraenk
    };
    DrinksRules GetDrinksRules();

    // The card reader, in this computer's section.
    int GetLeser();               // "Leser": COM port number, 0 none; 0
    int GetBaudrate();            // "Baudrate"; 9600
    CString GetNfcId();           // "NfcId": this terminal's NFC tag; empty

private:
    int ReadGlobalNumber(const char* key, int defaultValue);
    static int NumberOrDefault(const CString& text, int defaultValue);
};
