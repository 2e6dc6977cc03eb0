/*
 * Turns a live-service event into a registration at the receiver window or into a card read at
 * this terminal. HandleLiveData owns the event and lends it to CheckIn, which filters it, offers
 * it to the receiver and only then compares the tag. Both successful paths end in a queued
 * notification to the member.
 */
#include "devices/live/AppCheckIn.h"

#include <memory>

#include "devices/webapi/ApiSession.h"
#include "devices/serial/Leser.h"
#include "devices/live/LiveDataReceiver.h"
#include "devices/live/LiveSocket.h"
#include "devices/live/UserNotificationSender.h"
#include "foundation/bytes/ByteArray.h"
#include "foundation/time/CDateTime.h"
#include "foundation/system/ComputerName.h"
#include "foundation/json/JsonValue.h"
#include "platform/Messages.h"
#include "platform/UiServices.h"

namespace {

constexpr const char* kTitle = "Parvel";
// \xE4 is the single-byte a-umlaut; the letter after it is no hex digit, so the escape ends there.
constexpr const char* kCheckInBody = "W\xE4hle jetzt dein Ger\xE4t am Bildschirm...";
constexpr const char* kRegisteredBody = "Erfolgreich";

void NotifyMember(const CString& appUserId, const char* body, const CString& tag)
{
    JsonValue message;
    message.SetString("userId", appUserId);
    message.SetString("type", "notification");
    message.SetString("title", kTitle);
    message.SetString("body", body);
    JsonValue data;
    data.SetBool("success", true);
    data.SetString("nfcid", tag);
    message.Set("data", data);
    // The terminal does not wait for the member's phone; a lost notification changes nothing.
    GetUserNotificationSender().Queue(message);
}

bool IsFromThisComputer(const JsonValue& event)
{
    const CString computer = GetComputerNameCached();
    // With an empty computer name no event counts as our own, so one without a sender is not
    // dropped by mistake.
    return !computer.IsEmpty() && event.Get("from").GetText().CompareNoCase(computer) == 0;
}

void CheckIn(JsonValue& event)
{
    if (IsFromThisComputer(event))
        return;
    if (event.Get("class").GetText().CompareNoCase("nfc") != 0)
        return;
    const CString appUserId = event.Get("ids").At(0).GetText();
    const CString tag = event.Get("op").GetText();

    LiveDataReceiver* receiver = GetLiveSocket().GetReceiverWindow();
    // This comes before the tag comparison because a tag being registered need not be this
    // terminal's yet. An answer of 0 lets the event go on as a normal check-in.
    if (receiver && receiver->SendLiveData(event) != 0) {
        NotifyMember(appUserId, kRegisteredBody, tag);
        return;
    }
    // An event without a tag is nobody's, also not of a terminal that has none set.
    if (tag.IsEmpty() || tag != GetTerminalNfcId())
        return;
    CDateTime now;
    now.SetNowUtc();
    // The id must be stored before the message is posted, since WM_CARD_ID carries no id itself.
    SetLastCardId(MakeAppCode(GetApiSession().GetUserId(), appUserId, now.FormatSql()));
    platform::PostToMainWindow(WM_CARD_ID, 0, 0);
    NotifyMember(appUserId, kCheckInBody, tag);
}

} // namespace

LRESULT HandleLiveData(WPARAM, LPARAM lParam)
{
    // Owning the pointer from the start frees the event on every early return in CheckIn, and also
    // when something throws.
    const std::unique_ptr<JsonValue> event(reinterpret_cast<JsonValue*>(lParam));
    if (event)
        CheckIn(*event);
    return 0;
}

CString MakeAppCode(DWORD userId, const CString& appUserId, const CString& dateTime)
{
    ByteArray bytes;
    bytes.SetFromString(FormatString("%lu.%s.%s", static_cast<unsigned long>(userId), appUserId.GetString(),
                                     dateTime.GetString()));
    // For example, "1.2.3" becomes "QRMS4yLjM="; ParseAppCode takes the "2" back out.
    return "QR" + bytes.ToBase64();
}

CString& GetTerminalNfcId()
{
    static CString tag;
    return tag;
}
