/*
 * Leads a customer from a read ID to a running device: a check-in finds the member and the fee per
 * channel, mode 2 opens the tiles, and a press goes through confirmation and, where a fee is due,
 * booking to the relay channel. The tiles are derived from m_noticeMode, m_fees and the relay
 * state, read anew at every notice and timer tick. The confirmation's modal loop still delivers
 * the page's messages, so BeginConfirmation has to precede it, and a notice has to be set before
 * EndConfirmation, which looks at its deadline. A drinks terminal serves from the check-in without
 * tiles.
 */
#include "terminal/pages/VekDlg.h"

#include <algorithm>

#include "devices/Stammdaten.h"
#include "devices/desktop/TerminalType.h"
#include "devices/desktop/TimeText.h"
#include "devices/live/AppCode.h"
#include "devices/members/MemberDirectory.h"
#include "devices/members/UnrecordedUses.h"
#include "devices/members/VekDaten.h"
#include "devices/serial/Leser.h"
#include "foundation/text/MoneyText.h"
#include "foundation/translation/Translation.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/gui/WindowSystem.h"
#include "platform/gui/window/CWinApp.h"
#include "terminal/dialogs/StartDlg.h"
#include "terminal/tiles/TileProgress.h"

namespace {

constexpr UINT kChoosePromptText = 132;  // "Bitte wählen Sie ein Gerät..."
constexpr UINT kUnknownCardText = 140;   // "Ungültiger Ausweis '%s'"
constexpr UINT kUnknownAppText = 194;    // "Ungültiger Ausweis"
constexpr UINT kFreeText = 165;          // "Kostenlos"
constexpr UINT kFromPriceText = 193;     // "ab [PREIS]"
constexpr UINT kStateTexts = 1024;       // + state: "Bereit", "startet in", "in Betrieb", "bereit in"
constexpr UINT kStartedText = 135;       // "Sie können das Gerät jetzt verwenden"
constexpr UINT kBookingFailedText = 171;
constexpr UINT kDispenserOnText = 173;   // "eingeschaltet"
constexpr UINT kDrinkServedText = 174;
constexpr UINT kDispenserName = 175;     // "Getränkeautomat"
constexpr UINT kNoDrinkText = 176;
constexpr UINT kNoEntitlementText = 158;
constexpr UINT kAllBusyText = 159;
constexpr UINT kBookingText = 2101;      // "Die Gebühr wird gebucht..."
constexpr UINT kStartupHintText = 1040;
constexpr DWORD kStartedMs = 3000;
constexpr int kSunbedArticle = -21;
constexpr int kDrinkArticle = -20;
constexpr int kPrivilegedType = 2;
constexpr DWORD kStartupHintMs = 5000;
constexpr UINT kTimerMs = 1000;
constexpr COLORREF kLightText = 0xFFFFFF;
constexpr COLORREF kDarkText = 0x323232;

CString Text(UINT id)
{
    CString text;
    LoadText(text, id);
    return text;
}

// A channel whose waits and on time are all 0 cannot run a cycle: starting it changes nothing.
bool CanRun(const RelaisItem& channel, UINT onSeconds)
{
    // The sum is formed in 64 bits, so large times cannot wrap round to 0 and pass for a channel
    // without any time.
    return ULONGLONG(channel.waitBefore) + onSeconds + channel.waitAfter > 0;
}

// The member's usage record: empty when none is stored; known is false when it could not be read.
LoadResult LoadUsage(VekDaten& record, DWORD memberNumber)
{
    const LoadResult result = record.LoadRecord(memberNumber);
    // A missing record and an unreadable one both leave the object emptied; only the returned
    // result tells them apart, and OnCheckin needs that difference before it grants a free use.
    if (result != LoadResult::found) record.Reset();
    return result;
}

} // namespace

BEGIN_MESSAGE_MAP(VekDlg, CMainChildDlg)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(VekDlg::kLeaveCommand, &VekDlg::OnLeave)
    ON_COMMAND(VekDlg::kTilesId, &VekDlg::OnStartDevice)
    ON_MESSAGE(WM_CARD_ID, &VekDlg::OnCardId)
    ON_COMMAND(VekDlg::kCheckinCommand, &VekDlg::OnCheckin)
    ON_MESSAGE(VekDlg::WM_BOOKING_ENDED, &VekDlg::OnBookingEnded)
END_MESSAGE_MAP()

VekDlg::VekDlg() : CMainChildDlg(kTemplateId) {}

VekDlg::~VekDlg() = default;

BOOL VekDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    m_tiles.SubclassDlgItem(kTilesId, this);
    LoadBackgroundPicture();

    Stammdaten settings;
    int textColor = settings.GetTextcolor();
    // A negative setting means that no colour is chosen: a drinks terminal then gets 6 and so dark
    // text, a sunbed terminal 0 and so light text. Every value other than 0 ends as dark.
    if (textColor < 0) textColor = GetTerminalType() == kDrinksTerminal ? 6 : 0;
    m_tiles.SetTextColor(textColor == 0 ? kLightText : kDarkText);
    m_terminalText = settings.GetTerminalText();

    SetNotice(0, Text(kStartupHintText), kStartupHintMs);
    m_timerId = SetTimer(0, kTimerMs);
    // Any press on the screen, on the page or on a dialog above it, keeps an offer open.
    m_touchObserver = platform::gui::AddMouseObserver([this](const MSG& msg) {
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK)
            m_lastTouch = GetTickCount64();
    });
    return TRUE;
}

void VekDlg::LoadBackgroundPicture()
{
    m_tiles.LoadPicture(GetBackgroundPicturePath(Stammdaten().GetJpgName(), GetTerminalType()));
}

void VekDlg::SetNotice(int mode, const CString& text, DWORD milliseconds)
{
    m_noticeMode = mode;
    m_tiles.SetBigText(text);
    m_noticeText = text;
    m_noticeDeadline = milliseconds ? GetTickCount64() + milliseconds : 0;
    // Every entry into mode 2 restarts the idle time, so a member who cancels a confirmation gets
    // the full 60 seconds again to pick another device.
    if (mode == 2) m_offerSince = GetTickCount64();
    RefreshTiles();
}

void VekDlg::OnTimer(UINT_PTR id)
{
    const ULONGLONG now = GetTickCount64();
    // Deadlines are looked at only on the one-second tick, so a notice may stay up to about a
    // second longer than asked. This step comes before the check-in test below, so that a waiting
    // check-in is posted in the same tick that ends the notice.
    if (m_noticeDeadline != 0 && now >= m_noticeDeadline) {
        m_noticeText = m_terminalText;
        m_tiles.SetBigText(m_terminalText);
        m_noticeDeadline = 0;
        m_noticeMode = 1;
    }
    if (m_checkinDue && !m_confirmationOpen && m_noticeDeadline == 0) {
        m_checkinDue = false;  // the check-in that waited for the confirmation's notice
        PostMessage(WM_COMMAND, kCheckinCommand, 0);
    }
    EndOfferWhenIdle(now);
    RefreshTiles();
    CMainChildDlg::OnTimer(id);
}

void VekDlg::EndOfferWhenIdle(ULONGLONG now)
{
    // OnStartDevice leaves mode 2 before it opens the dialog, so an open confirmation has to be
    // tested by its pointer as well as by the mode. During a booking nothing may end, because its
    // outcome is still to be handled.
    if (m_booking.IsBusy() || (m_noticeMode != 2 && !m_confirmation)) return;
    // The later of the two times counts. With an offer opened at 100000 ms and a last touch at
    // 130000 ms, the offer ends at the first tick from 190000 ms on.
    if (now < std::max(m_offerSince, m_lastTouch) + kOfferIdleMs) return;
    if (m_confirmation) {
        m_offerEnded = true;  // RunConfirmation returns IDCANCEL and the start goes idle
        m_confirmation->EndDialog(IDCANCEL);
        return;
    }
    ReturnToIdle();
}

void VekDlg::ReturnToIdle()
{
    // Member and fees are cleared before SetNotice, because that call redraws the tiles from them.
    m_memberId = 0;
    m_fees.fill(kNotOffered);
    SetNotice(1, m_terminalText, 0);
}

CString VekDlg::TileStatus(const RelaisItem& channel, int fee, bool selectable, ULONGLONG now) const
{
    if (selectable) {
        if (fee == 0) return Text(kFreeText);
        if (m_perMinute) {
            CString text = Text(kFromPriceText);
            text.Replace("[PREIS]", FormatMoney(PerMinuteFee(fee, channel.minimum)));
            return text;
        }
        return FormatMoney(fee);
    }
    // A state outside the known range is shown as state 0, which keeps the text number within the
    // four state texts.
    const int state = channel.state >= RelaisItem::Off && channel.state <= RelaisItem::WaitAfter ? channel.state : 0;
    CString text = Text(kStateTexts + static_cast<UINT>(state));
    text.Replace("[ZEIT]", FormatMinutesSeconds(RemainingSeconds(channel.deadline, now)));
    return text;
}

void VekDlg::RefreshTiles()
{
    if (GetTerminalType() == kDrinksTerminal) {
        RefreshDrinksDisplay();
        return;
    }
    // All tiles are drawn from one copy of the channels and one time, so a channel that changes
    // state during the loop cannot make name, state and progress disagree.
    const Channels channels = GetRelais().GetChannels();
    const ULONGLONG now = GetTickCount64();
    for (int i = 0; i < Relais::ChannelCount; ++i) {
        const RelaisItem& channel = channels[size_t(i)];
        const int fee = m_fees[size_t(i)];
        TouchTile& tile = m_tiles.GetTile(i);
        tile.enabled = m_noticeMode != 0 && !channel.name.IsEmpty();
        // A channel is selectable only while it is off and has a fee of 0 or more; a negative fee
        // marks one that is not offered. In mode 0 the line above keeps the tile disabled whatever
        // this yields.
        tile.selectable = m_noticeMode != 1 && channel.state == RelaisItem::Off && fee >= 0;
        tile.on = channel.state == RelaisItem::On;
        // The progress covers the whole cycle and not just the on time: a wait of 60, 600 on and a
        // wait of 180 after it count as 840.
        const ULONGLONG cycle = ULONGLONG(channel.waitBefore) + channel.duration + channel.waitAfter;
        tile.progress = CycleProgress(channel.state != RelaisItem::Off, channel.start, cycle, now);
        tile.text.Format("%s\n%s", channel.name.GetString(), TileStatus(channel, fee, tile.selectable, now).GetString());
    }
    m_tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = m_noticeMode == 2;
    m_tiles.Redraw();
}

void VekDlg::RefreshDrinksDisplay()
{
    for (int i = 0; i < Relais::ChannelCount; ++i) m_tiles.GetTile(i).enabled = false;
    m_tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = false;
    const RelaisItem dispenser = GetRelais().GetChannel(0);
    const int remaining = dispenser.state != RelaisItem::Off ? RemainingSeconds(dispenser.deadline, GetTickCount64()) : 0;
    if (remaining > 0) {
        // The remaining time is joined to m_noticeText in a local string. Writing it back into
        // m_noticeText would add another time line at every tick.
        CString text;
        text.Format("%s\n%s %s", m_noticeText.GetString(), Text(kDispenserOnText).GetString(),
                    FormatMinutesSeconds(remaining).GetString());
        m_tiles.SetBigText(text);
    } else {
        m_tiles.SetBigText(m_noticeText);
    }
    m_tiles.Redraw();
}

BOOL VekDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        switch (static_cast<BYTE>(msg->wParam)) {
        case VK_ESCAPE:
            // Leaving while a booking is under way would lose its outcome: it waits.
            if (!m_booking.IsBusy()) PostMessage(WM_COMMAND, kLeaveCommand, 0);
            // The key is consumed here even when it does nothing, so the base class does not see
            // it and cannot treat it as a dialog's cancel key.
            return TRUE;
        case VK_F4:
            if (m_booking.IsBusy()) return TRUE;
            // Every idle named device free for whoever stands here, with no member.
            m_memberId = 0;
            m_fees.fill(0);
            SetNotice(2, Text(kChoosePromptText), 0);
            break;
        case VK_F5:
            PostMessage(WM_COMMAND, kCheckinCommand, 0);
            break;
        default: break;
        }
    }
    return CMainChildDlg::PreTranslateMessage(msg);
}

void VekDlg::OnDestroy()
{
    if (m_timerId != 0) KillTimer(m_timerId);
    m_timerId = 0;
    // The observer's function holds this page's pointer, so it has to be removed before the page
    // goes away.
    if (m_touchObserver != 0) platform::gui::RemoveMouseObserver(m_touchObserver);
    m_touchObserver = 0;
    CMainChildDlg::OnDestroy();
}

void VekDlg::OnLeave()
{
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kShowOptionsCommand, 0);
}

void VekDlg::OnStartDevice()
{
    const int pressed = m_tiles.GetPressedIndex();
    if (pressed < 0 || m_booking.IsBusy()) return;

    const MemberDirectory& directory = GetMemberDirectory();
    // A member dropped by a refresh since the check-in has an empty row: booked and recorded.
    const DWORD member = static_cast<DWORD>(m_memberId);
    const int row = member != 0 ? directory.FindById(member) : -1;
    const bool privileged = row >= 0 && directory.GetRow(row).GetInt("typ") == kPrivilegedType;
    const bool recorded = member != 0 && !privileged;
    VekDaten record;
    if (recorded) LoadUsage(record, member);  // a record not read proposes no last duration

    // Leaving mode 2 makes the tiles unselectable beneath the confirmation. For the cancel tile
    // this is all that is needed.
    SetNotice(1, m_terminalText, 0);
    if (pressed == TouchCtrl::CANCEL_TILE) return;

    const RelaisItem channel = GetRelais().GetChannel(pressed);
    StartDlg dialog(this);
    dialog.SetBackground(m_tiles.GetTile(pressed).color);
    dialog.m_deviceName = channel.name;
    dialog.m_minimum = static_cast<int>(channel.minimum);
    dialog.m_maximum = static_cast<int>(channel.maximum);
    dialog.m_price = m_fees[size_t(pressed)];
    dialog.m_perMinute = m_perMinute;
    const int last = static_cast<int>(record.GetLastDuration(pressed));
    // The last duration is proposed within the channel's present limits. With a minimum of 300 and
    // a maximum of 1200, a last duration of 1500 becomes 1200, one of 100 becomes 300, and none at
    // all proposes 1200.
    dialog.m_duration = last > 0 ? std::min(std::max(last, dialog.m_minimum), dialog.m_maximum) : dialog.m_maximum;

    BeginConfirmation();
    const INT_PTR answer = RunConfirmation(dialog);
    // This has to be asked before the answer, since an offer ended by idle time also comes back as
    // IDCANCEL. That case drops the member, while a plain cancel below returns to the open tiles
    // for the same member.
    if (m_offerEnded) {
        ReturnToIdle();
        EndConfirmation();
        return;
    }
    if (answer != IDOK || !CanRun(channel, static_cast<UINT>(std::max(dialog.m_duration, 0)))) {
        SetNotice(2, Text(kChoosePromptText), 0);
        EndConfirmation();
        return;
    }
    ConfirmedStart start;
    start.channel = pressed;
    start.member = member;
    start.recorded = recorded;
    start.freeUse = dialog.m_price == 0;
    start.fee = dialog.GetFee();
    start.duration = static_cast<UINT>(std::max(dialog.m_duration, 0));
    // Only a recorded member with a fee above 0 goes through the booking. The start is captured by
    // value, because this function has returned by the time the booking ends; EndConfirmation is
    // then called by OnBookingEnded, or by BookThen if the job does not start.
    if (recorded && start.fee > 0) {
        BookThen(directory.PrepareBooking(member, kSunbedArticle, start.fee, Stammdaten().GetUstSolar()),
                 [this, start] { CompleteStart(start); });
        return;
    }
    CompleteStart(start);
    EndConfirmation();
}

INT_PTR VekDlg::RunConfirmation(StartDlg& dialog)
{
    m_offerEnded = false;
    m_offerSince = GetTickCount64();
    m_confirmation = &dialog;
    const INT_PTR answer = dialog.DoModal();
    // The dialog is a local of the caller, so the pointer is valid only during DoModal; clearing
    // it keeps the timer from ending a dialog that is already closed.
    m_confirmation = nullptr;
    return m_offerEnded ? IDCANCEL : answer;
}

void VekDlg::BookThen(const FeeBookingRequest& booking, std::function<void()> then)
{
    SetNotice(1, Text(kBookingText), 0);
    m_afterBooking = std::move(then);
    // When the job does not start, this branch does what OnBookingEnded does for a failed booking:
    // it drops the continuation, shows the failure and lets waiting check-ins go on.
    if (!m_booking.Start(booking, m_hWnd, WM_BOOKING_ENDED)) {
        m_afterBooking = nullptr;
        SetNotice(1, Text(kBookingFailedText), kShortNoticeMs);
        EndConfirmation();
    }
}

LRESULT VekDlg::OnBookingEnded(WPARAM, LPARAM)
{
    if (!m_booking.IsBusy()) return 0;
    const bool booked = m_booking.Finish();
    // The continuation is taken out of the member before it runs, so nothing is left over for a
    // later booking. It sets its own timed notice, which is why EndConfirmation follows it.
    const std::function<void()> then = std::move(m_afterBooking);
    m_afterBooking = nullptr;
    if (booked && then)
        then();
    else
        SetNotice(1, Text(kBookingFailedText), kShortNoticeMs);
    EndConfirmation();
    return 0;
}

void VekDlg::CompleteStart(const ConfirmedStart& start)
{
    bool stored = true;
    if (start.recorded) {
        // Counted again under the record's lock: another terminal on the data folder may have
        // recorded the member's last free use since the check-in here.
        Relais& relais = GetRelais();
        const int period = relais.GetFreeUsePeriod();
        const int allowed = relais.GetFreeUses();
        bool usedUp = false;
        CDate today;
        today.SetToday();
        VekDaten record;
        stored = record.UpdateRecord(start.member, [&] {
            // Suppose 4 free uses are allowed and 3 were taken at the check-in, so the tile said
            // free. If another terminal has stored the fourth since, the count here is 4 and the
            // start is refused. usedUp separates this refusal from a record that could not be
            // written, which does not stop the start.
            if (start.freeUse && record.CountFreeUses(period) >= allowed) {
                usedUp = true;
                return false;
            }
            record.SetLastDuration(start.channel, start.duration);
            return record.AddUse(today, static_cast<DWORD>(start.fee)) >= 0;
        });
        if (usedUp) {
            SetNotice(1, Text(kNoEntitlementText), kShortNoticeMs);
            return;
        }
    }
    // The device starts even when the use could not be stored, since a fee may already have been
    // booked; the use is then listed for the staff.
    GetRelais().StartChannel(start.channel, start.duration);
    SetNotice(1, Text(kStartedText), kStartedMs);
    if (!stored) LogUnrecordedUse(start.member, start.channel, start.fee);
}

void VekDlg::DrinksCheckin(DWORD memberNumber, bool privileged, const CMyDWordArray& groups, bool recordKnown,
                           const CDateTime& lastDrink)
{
    const Stammdaten::DrinksRules drinks = Stammdaten().GetDrinksRules();
    const int drinksFee = drinks.fee;
    const int lockMinutes = drinks.lockMinutes;
    CDateTime now;
    now.SetNow();
    const RelaisItem dispenser = GetRelais().GetChannel(0);
    if (!CanRun(dispenser, dispenser.minimum)) return;  // nothing would be served
    // This test stands before the one for privileged members, so they too wait until the dispenser
    // is off.
    if (dispenser.state != RelaisItem::Off) {
        // Still serving the drink before: neither booked again nor started again.
        SetNotice(1, Text(kAllBusyText), kShortNoticeMs);
        return;
    }
    if (privileged) {
        ServeDrink();
        return;
    }

    CDateTime freeAgain = lastDrink;
    freeAgain.AddMinutes(lockMinutes);
    // With a last drink at 10:00 and a lock of 60 minutes, 10:59 is still too early and 11:00 is
    // free. A member who fails any of these conditions is not turned away but goes on to the paid
    // drink below.
    const bool free = recordKnown && groups.ContainsAny(dispenser.groups) && (lastDrink.IsEmpty() || !(freeAgain > now));
    if (free) {
        RecordDrinkAndServe(memberNumber, now, 0);
        return;
    }
    if (drinksFee <= 0) {  // a fee below 0 is no fee to charge
        SetNotice(1, Text(kNoDrinkText), kShortNoticeMs);
        return;
    }
    StartDlg dialog(this);
    dialog.SetBackground(m_tiles.GetTile(0).color);
    dialog.m_deviceName = Text(kDispenserName);
    dialog.m_price = drinksFee;
    BeginConfirmation();
    if (RunConfirmation(dialog) != IDOK) {
        if (m_offerEnded) ReturnToIdle();
        EndConfirmation();
        return;
    }
    // The time of the check-in is captured, so the lock time counts from there and not from the
    // end of the booking.
    BookThen(GetMemberDirectory().PrepareBooking(memberNumber, kDrinkArticle, drinksFee, Stammdaten().GetUstGetraenk()),
             [this, memberNumber, now, drinksFee] { RecordDrinkAndServe(memberNumber, now, drinksFee); });
}

void VekDlg::RecordDrinkAndServe(DWORD memberNumber, const CDateTime& now, int fee)
{
    VekDaten record;
    const bool stored = record.UpdateRecord(memberNumber, [&] {
        // Paid drinks are stamped as well as free ones, so buying a drink also starts the lock
        // time anew.
        record.SetLastDrink(now);
        return true;
    });
    if (!stored) LogUnrecordedUse(memberNumber, kDrinkUse, fee);
    ServeDrink();
}

void VekDlg::ServeDrink()
{
    const RelaisItem dispenser = GetRelais().GetChannel(0);
    GetRelais().StartChannel(0, dispenser.minimum);
    // A notice of no time would stay ("0 ms"); it ends at the next tick instead.
    const long long ms = (static_cast<long long>(dispenser.minimum) - 1) * 1000;
    SetNotice(1, Text(kDrinkServedText), ms > 0 ? static_cast<DWORD>(ms) : 1);
}

LRESULT VekDlg::OnCardId(WPARAM, LPARAM)
{
    // The message's parameters are not used: OnCheckin fetches the last read ID when it runs, so
    // of several cards read during a wait only the last one counts.
    PostMessage(WM_COMMAND, kCheckinCommand, 0);
    return 1;
}

void VekDlg::EndConfirmation()
{
    m_confirmationOpen = false;
    // A notice with a time (started, served, failed) is the customer's: the check-in that waited
    // runs when it ends (OnTimer).
    if (!m_checkinDue || m_noticeDeadline != 0) return;
    // The flag has to be cleared before the command is posted. OnCheckin takes a set flag as a
    // check-in still waiting and would merely set it again; OnTimer keeps the same order.
    m_checkinDue = false;
    PostMessage(WM_COMMAND, kCheckinCommand, 0);
}

void VekDlg::OnCheckin()
{
    if (m_confirmationOpen || m_checkinDue) {
        m_checkinDue = true;
        return;
    }
    // The former member is dropped before the lookup, so an unknown card also ends the offer that
    // was open.
    m_memberId = 0;
    const CString cardId = GetLastCardId();

    MemberDirectory& directory = GetMemberDirectory();
    bool refreshed = false;
    if (directory.IsRefreshDue()) refreshed = directory.Refresh(false);
    int row = directory.FindByCardId(cardId);
    // A card not found may belong to a member added since the last refresh, so the directory is
    // refreshed once more, unless the due refresh just above has already succeeded.
    if (row < 0 && !refreshed) {
        directory.Refresh(false);
        row = directory.FindByCardId(cardId);
    }
    if (row < 0) {
        // An app's code is its account, user and time encoded: nothing a customer could read.
        CString notice;
        if (IsAppCode(cardId)) LoadText(notice, kUnknownAppText);
        else FormatText(notice, kUnknownCardText, cardId);
        SetNotice(1, notice, kShortNoticeMs);
        return;
    }

    const CSqlItem& item = directory.GetRow(row);
    const DWORD memberNumber = static_cast<DWORD>(item.GetLong("id"));
    CheckInMember member;
    member.privileged = item.GetInt("typ") == 2;
    member.groups.ParseList(item.GetString("grp"));

    VekDaten record;
    // A record that could not be read: its free uses are not known, and none is granted on a guess.
    const bool recordKnown = member.privileged || LoadUsage(record, memberNumber) != LoadResult::failed;

    if (GetTerminalType() == kDrinksTerminal) {
        DrinksCheckin(memberNumber, member.privileged, member.groups, recordKnown, record.GetLastDrink());
        return;
    }

    Relais& relais = GetRelais();
    // An unreadable record passes -1 as the number of free uses taken, which keeps it apart from a
    // true count of 0.
    member.freeUsesTaken = recordKnown ? record.CountFreeUses(relais.GetFreeUsePeriod()) : -1;
    const Stammdaten::SunbedFees fees = Stammdaten().GetSunbedFees();
    CheckInRules rules;
    rules.freeUsesAllowed = relais.GetFreeUses();
    rules.sunbedFee = fees.fee;
    m_perMinute = fees.perMinute;

    const Channels channels = relais.GetChannels();
    m_fees = ComputeChannelFees(channels, member, rules);
    // The member is kept only when at least one channel is open. Otherwise m_memberId stays 0, and
    // mode 1 keeps the tiles unselectable whatever m_fees holds.
    if (AnyChannelOpen(channels, m_fees)) {
        m_memberId = static_cast<int>(memberNumber);
        SetNotice(2, Text(kChoosePromptText), 0);
    } else {
        SetNotice(1, Text(NothingOpenNotice(member, rules)), kShortNoticeMs);
    }
}

void VekDlg::DrawBackground(CDC* dc, RECT clip)
{
    RECT client{};
    GetClientRect(&client);
    RECT fill = client;
    // An empty clip rectangle stands for the whole client area.
    if (!::IsRectEmpty(&clip)) ::IntersectRect(&fill, &client, &clip);
    const int saved = dc->SaveDC();
    if (CWnd* tiles = GetDlgItem(static_cast<int>(kTilesId))) {
        RECT r{};
        tiles->GetWindowRect(&r);
        ScreenToClient(&r);
        // The tile control's area is left out of the fill so that the background does not paint
        // over it. Restoring the device context afterwards takes the exclusion away again for the
        // caller.
        dc->ExcludeClipRect(&r);
    }
    dc->FillSolidRect(&fill, m_outerBackground);
    dc->RestoreDC(saved);
}
