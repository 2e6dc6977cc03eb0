#pragma once
// The staff's list of fee bookings whose outcome the terminal could not learn: the request went
// out, but no usable answer came back, so the member service may or may not have charged the
// member. The terminal switched nothing for them; the staff check each one in the member
// service. One line per booking is appended to "vek_bookings_uncertain.txt" in the data folder:
//
//   2024-05-01 10:15:00<TAB>member=17<TAB>article=-21<TAB>price=250<TAB>ust=1900<TAB>standort=3<TAB>HTTP status 500
//
// (local time; price in cents; ust in hundredths of a percent). Terminals that share the data
// folder append to the same file; each line is written with one append. Any thread.
#include "platform/CString.h"
#include "platform/WinTypes.h"

struct FeeBookingRequest {
    DWORD memberId = 0;
    int article = 0;  // -21 sunbed, -20 drink
    int price = 0;    // cents
    int vatRate = 0;  // hundredths of a percent
    int location = 0;
};

inline constexpr const char* kUncertainBookingsFileName = "vek_bookings_uncertain.txt";

// Appends the booking with the reason; false when the file cannot be written.
bool LogUncertainBooking(const FeeBookingRequest& booking, const CString& reason);
