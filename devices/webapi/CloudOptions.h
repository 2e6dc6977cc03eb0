#pragma once
// The options the whole studio shares (currency, decimal separator, VAT rates, article names),
// kept in the member service and read once per run over the web API ("getopt.php"); single
// options are written back with "setopt.php". Values travel escaped (devices/webapi/ApiValues.h).
//
// The map belongs to the user-interface thread (start-up, fee booking, settings dialogs).
#include "foundation/containers/UniArray.h"
#include "foundation/containers/UniMap.h"
#include "platform/CString.h"

inline constexpr const char* kOptionCurrency = "Waehrung";
inline constexpr const char* kOptionDecimalSeparator = "Komma";
inline constexpr const char* kOptionVatRates = "Mwst";
inline constexpr const char* kOptionSunbedName = "NameSolarium";
inline constexpr const char* kOptionDrinksName = "NameGetraenke";

// The process-wide options. The first call stores the defaults (currency string 164, ",",
// "0,700,1900", article names strings 161 and 162, translated into the current language)
// and reads the service's values over them; later calls return the map as it is.
Uni::MapT<CString, CString>& GetCloudOptions();
// Asks the service for every option the map names and stores the values it returns (also options
// the map did not hold yet); a currency that is not a plain text of at most 8 characters without
// "<" or ">" (it is drawn inside markup) keeps the value the map had. True when the service
// answered with "result" 1; any other answer leaves the map as it was.
bool LoadCloudOptions();
// True once a LoadCloudOptions of this run got the service's values (false while the map holds
// only its defaults, as after a start without the service).
bool AreCloudOptionsLoaded();
// The options as at the start of a run: none read, the next GetCloudOptions stores the defaults
// and asks the service again. For tests, which go through many start-ups in one process.
void ResetCloudOptionsForTesting();
// Stores one option in the service; the map is not changed. True when it answered "result" 1.
bool SetCloudOption(const CString& name, const CString& value);
// Exactly three rates in hundredths of a percent: the comma-separated parts of "Mwst" read
// as integers, parts it lacks taken from 0, 700, 1900.
void LoadVatRates(Uni::ArrayT<int>& rates);
