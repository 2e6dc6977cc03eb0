// Money typed by staff: the fee dialogs' amount (ReadMoney, with the currency after it or not)
// and amounts with either decimal separator (ParseHundredths). Any text reads as some amount
// without overflow, and an amount read back from its own written form stays what it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/text/MoneyText.h"
#include "ui/dialogs/DialogDataExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte: the unit after the amount.
    const char* units[] = {nullptr, "EUR", " EUR ", "%", ""};
    const char* unit = units[data[0] % (sizeof units / sizeof units[0])];
    const CString text(std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    const int cents = ReadMoney(text, unit);
    if (ReadMoney(FormatMoney(cents), "EUR") != cents)
        std::abort();
    const int hundredths = ParseHundredths(text);
    if (ParseHundredths(FormatHundredths(hundredths)) != hundredths ||
        ParseHundredths(FormatMoney(hundredths)) != hundredths)
        std::abort();
    return 0;
}
