#include "devices/members/UncertainBookings.h"

#include "devices/members/StaffList.h"
#include "foundation/time/CDateTime.h"

bool LogUncertainBooking(const FeeBookingRequest& booking, const CString& reason)
{
    CDateTime now;
    now.SetNow();
    const CString line = FormatString("%s\tmember=%lu\tarticle=%d\tprice=%d\tust=%d\tstandort=%d\t",
                                      now.FormatSql().GetString(), static_cast<unsigned long>(booking.memberId),
                                      booking.article, booking.price, booking.vatRate, booking.location);
    return AppendToStaffList(kUncertainBookingsFileName, line + reason);
}
