// Date and time readers over texts from staff and servers: every reader, every date form.
#include <cstdint>
#include <string>

#include "foundation/time/CDate.h"
#include "foundation/time/CDateTime.h"
#include "foundation/time/CTimeOfDay.h"
#include "foundation/translation/RegionalSettings.h"

// No result is compared here: a run fails only through a crash, a sanitizer report or a timeout,
// so parsed values go on into arithmetic and formatting even when their reader refused the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Going through c_str() ends the text at the first zero byte.
    const CString text(std::string(reinterpret_cast<const char*>(data), size).c_str());
    for (int index = 0; index <= 5; ++index) {
        SetDateFormatIndex(index);
        CDate date;
        date.Parse(text);
        date.AddDays(40);
        date.SubtractPeriod(3, 14, 1);
        (void)date.Format();
        (void)date.GetWeekday();
        (void)date.MonthsBetween(CDate(1, 1, 2024));
    }
    // The loop leaves index 5 set; the readers below run under 0.
    SetDateFormatIndex(0);
    CDate date;
    date.ParseDotted(text);
    date.ParseIsoText(text);
    date.ParseIso(text);
    (void)date.DaysFrom(CDate(1, 1, 2000));
    CTimeOfDay time;
    time.Parse(text);
    (void)time.Format();
    CDateTime value;
    value.SetFromFixedText(text);
    value.AddMinutes(12345);
    (void)value.UtcToLocal();
    value.Parse(text);
    value.SubtractTime(400, 3000, 70);
    (void)value.FormatDisplay();
    return 0;
}
