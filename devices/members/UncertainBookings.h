#pragma once
// The staff's list of fee bookings whose outcome the terminal could not learn: the request went
// out, but no usable answer came back, so the member service may or may not have charged the
// member. The terminal switched nothing for them; the staff check each one in the member
// service. The file "vek_bookings_uncertain.txt" in the data folder is only ever appended to:
// each booking gets a line before its request is sent, so that a terminal that dies meanwhile
// leaves "sent, no answer", and a second line with the same reference once its outcome is known:
//
//   2024-05-01 10:15:00<TAB>booking=5E2D0C3A91B7F460<TAB>member=17<TAB>article=-21<TAB>price=250<TAB>ust=1900<TAB>standort=3<TAB>sent, no answer
//   2024-05-01 10:15:30<TAB>booking=5E2D0C3A91B7F460<TAB>member=17<TAB>article=-21<TAB>price=250<TAB>ust=1900<TAB>standort=3<TAB>outcome unknown: no answer within the time-out
//
// (local time; price in cents; ust in hundredths of a percent). The second line says "booked",
// "refused", "not sent: <why>" (the request cannot have reached the service) or "outcome
// unknown: <why>"; a booking without a second line, or with "outcome unknown", is the staff's
// to check. Terminals that share the data folder append to the same file; each line is written
// with one append. Any thread.
#include "platform/CString.h"
#include "platform/WinTypes.h"

struct FeeBookingRequest {
    DWORD memberId = 0;
    int article = 0;  // -21 sunbed, -20 drink
    int price = 0;    // cents
    int vatRate = 0;  // hundredths of a percent
    int location = 0;
    CString reference;  // pairs a booking's lines in the list (NewBookingReference)
};

inline constexpr const char* kUncertainBookingsFileName = "vek_bookings_uncertain.txt";

// 16 random hexadecimal digits: no two bookings of the terminals on one folder share one.
CString NewBookingReference();

// The booking's line, ending with what is known of it ("sent, no answer", "booked", ...);
// false when the file cannot be written.
bool LogBookingLine(const FeeBookingRequest& booking, const CString& state);
