/*
 * Makes the reference that ties a booking's lines together and formats each line, leaving the
 * writing to AppendToStaffList.
 */
#include "devices/members/UncertainBookings.h"

#include <random>

#include "devices/members/StaffList.h"
#include "foundation/time/CDateTime.h"

CString NewBookingReference()
{
    std::random_device random;
    // Two 32-bit draws fill the upper and lower half; the format pads with zeros, so 0x1F becomes
    // 000000000000001F and the length stays 16.
    const unsigned long long value = (static_cast<unsigned long long>(random()) << 32) | random();
    return FormatString("%016llX", value);
}

bool LogBookingLine(const FeeBookingRequest& booking, const CString& state)
{
    CDateTime now;
    now.SetNow();
    const CString line = FormatString("%s\tbooking=%s\tmember=%lu\tarticle=%d\tprice=%d\tust=%d\tstandort=%d\t",
                                      now.FormatSql().GetString(), booking.reference.GetString(),
                                      static_cast<unsigned long>(booking.memberId), booking.article, booking.price,
                                      booking.vatRate, booking.location);
    return AppendToStaffList(kUncertainBookingsFileName, line + state);
}
