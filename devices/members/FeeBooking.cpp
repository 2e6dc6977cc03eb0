// MemberDirectory::BookFee: a fee booked as a sale on the member's account.
#include "devices/webapi/ApiCallOnce.h"
#include "devices/webapi/CloudOptions.h"
#include "devices/members/MemberDirectory.h"
#include "devices/members/UncertainBookings.h"

namespace {

constexpr int kCount = 1;  // one use, one drink

CMyStringArray BookingLines(const FeeBookingRequest& booking)
{
    CMyStringArray lines;
    // The id is written as a signed 32-bit value, so a memberId of 4294967294 goes out as "id=-2".
    lines.Add(FormatString("id=%ld", static_cast<long>(static_cast<int32_t>(booking.memberId))));
    lines.Add(FormatString("aid=%ld", static_cast<long>(booking.article)));
    lines.Add(FormatString("preis=%ld", static_cast<long>(booking.price)));
    lines.Add(FormatString("ust=%d", booking.vatRate));
    lines.Add(FormatString("anzahl=%d", kCount));
    lines.Add(FormatString("standort=%d", booking.location));
    return lines;
}

// How the booking ended, for its second line in the staff's list.
CString OutcomeText(const ApiCallOutcome& outcome, bool booked)
{
    switch (outcome.delivery) {
    case ApiDelivery::Answered:
        return booked ? "booked" : "refused";
    case ApiDelivery::NotSent:
        return "not sent: " + outcome.Describe();
    case ApiDelivery::Uncertain:
        break;
    }
    // Reached for Uncertain and for a value the switch does not name, so an undecided booking is
    // not listed as refused or not sent.
    return "outcome unknown: " + outcome.Describe();
}

} // namespace

// Only gathers values and sends nothing. A vatIndex outside the loaded rates gives a rate of 0,
// and a member who is not in the directory gives location 0, so neither case stops the booking.
FeeBookingRequest MemberDirectory::PrepareBooking(DWORD memberId, int article, int price, int vatIndex) const
{
    Uni::ArrayT<int> rates;
    LoadVatRates(rates);
    FeeBookingRequest booking;
    booking.memberId = memberId;
    booking.article = article;
    booking.price = price;
    booking.vatRate = vatIndex >= 0 && vatIndex < rates.GetCount() ? rates[vatIndex] : 0;
    const int row = FindById(memberId);
    booking.location = row >= 0 ? GetRow(row).GetInt("standort") : 0;
    return booking;
}

bool MemberDirectory::BookFee(DWORD memberId, int article, int price, int vatIndex)
{
    return SendFeeBooking(PrepareBooking(memberId, article, price, vatIndex));
}

// Takes the booking by value, so the new reference is set on this copy and the caller's request
// stays as it was. False covers a missing session, a refusal, a request not sent and an unknown
// outcome alike; only the logged text tells them apart.
bool SendFeeBooking(FeeBookingRequest booking)
{
    const ApiSession& session = GetApiSession();
    if (session.IsEmpty())
        return false;
    booking.reference = NewBookingReference();
    // Logged before the call, so the booking has a line even if the code after the call never
    // runs.
    LogBookingLine(booking, "sent, no answer");
    ApiResult reply;
    const ApiCallOutcome outcome = ApiCallOnce(session, "addbon.php", BookingLines(booking), reply);
    // The header's result counts only for an answered call.
    const bool booked = outcome.delivery == ApiDelivery::Answered && reply.m_header.GetInt("result") == 1;
    LogBookingLine(booking, OutcomeText(outcome, booked));
    return booked;
}
