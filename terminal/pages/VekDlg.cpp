#include "terminal/pages/VekDlg.h"

#include "devices/Stammdaten.h"
#include "devices/desktop/TerminalType.h"
#include "devices/desktop/TimeText.h"
#include "devices/members/MemberDirectory.h"
#include "devices/members/VekDaten.h"
#include "devices/serial/Leser.h"
#include "foundation/system/Folders.h"
#include "foundation/text/MoneyText.h"
#include "foundation/translation/Translation.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/gui/window/CWinApp.h"
#include "terminal/tiles/TileProgress.h"

namespace {

constexpr UINT kChoosePromptText = 132;  // "Bitte wählen Sie ein Gerät..."
constexpr UINT kUnknownCardText = 140;   // "Ungültiger Ausweis '%s'"
constexpr UINT kFreeText = 165;          // "Kostenlos"
constexpr UINT kFromPriceText = 193;     // "ab [PREIS]"
constexpr UINT kStateTexts = 1024;       // + state: "Bereit", "startet in", "in Betrieb", "bereit in"
constexpr UINT kStartupHintText = 1040;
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

} // namespace

BEGIN_MESSAGE_MAP(VekDlg, CMainChildDlg)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(VekDlg::kLeaveCommand, &VekDlg::OnLeave)
    ON_COMMAND(VekDlg::kTilesId, &VekDlg::OnStartDevice)
    ON_MESSAGE(WM_CARD_ID, &VekDlg::OnCardId)
    ON_COMMAND(VekDlg::kCheckinCommand, &VekDlg::OnCheckin)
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
    if (textColor < 0) textColor = GetTerminalType() == kDrinksTerminal ? 6 : 0;
    m_tiles.SetTextColor(textColor == 0 ? kLightText : kDarkText);
    m_terminalText = settings.GetTerminalText();

    SetNotice(0, Text(kStartupHintText), kStartupHintMs);
    m_timerId = SetTimer(0, kTimerMs);
    return TRUE;
}

void VekDlg::LoadBackgroundPicture()
{
    CString name = Stammdaten().GetJpgName();
    if (name.IsEmpty()) name = GetDefaultBackground();
    m_tiles.LoadPicture(GetPicturePath(name));
}

void VekDlg::SetNotice(int mode, const CString& text, DWORD milliseconds)
{
    m_noticeMode = mode;
    m_tiles.SetBigText(text);
    m_noticeText = text;
    m_noticeDeadline = milliseconds ? GetTickCount64() + milliseconds : 0;
    RefreshTiles();
}

void VekDlg::OnTimer(UINT_PTR id)
{
    if (m_noticeDeadline != 0 && GetTickCount64() >= m_noticeDeadline) {
        m_noticeText = m_terminalText;
        m_tiles.SetBigText(m_terminalText);
        m_noticeDeadline = 0;
        m_noticeMode = 1;
    }
    RefreshTiles();
    CMainChildDlg::OnTimer(id);
}

CString VekDlg::TileStatus(const RelaisItem& channel, int fee, bool selectable, ULONGLONG now) const
{
    if (selectable) {
        if (fee == 0) return Text(kFreeText);
        if (m_perMinute) {
            CString text = Text(kFromPriceText);
            const long long shortest = static_cast<long long>(fee) * channel.minimum / 60;
            text.Replace("[PREIS]", FormatMoney(static_cast<int>(shortest)));
            return text;
        }
        return FormatMoney(fee);
    }
    const int state = channel.state >= RelaisItem::Off && channel.state <= RelaisItem::WaitAfter ? channel.state : 0;
    CString text = Text(kStateTexts + static_cast<UINT>(state));
    text.Replace("[ZEIT]", FormatMinutesSeconds(RemainingSeconds(channel.deadline, now)));
    return text;
}

void VekDlg::RefreshTiles()
{
    const Channels channels = GetRelais().GetChannels();
    const ULONGLONG now = GetTickCount64();
    for (int i = 0; i < Relais::ChannelCount; ++i) {
        const RelaisItem& channel = channels[size_t(i)];
        const int fee = m_fees[size_t(i)];
        TouchTile& tile = m_tiles.GetTile(i);
        tile.enabled = m_noticeMode != 0 && !channel.name.IsEmpty();
        tile.selectable = m_noticeMode != 1 && channel.state == RelaisItem::Off && fee >= 0;
        tile.on = channel.state == RelaisItem::On;
        const ULONGLONG cycle = ULONGLONG(channel.waitBefore) + channel.duration + channel.waitAfter;
        tile.progress = CycleProgress(channel.state != RelaisItem::Off, channel.start, cycle, now);
        tile.text.Format("%s\n%s", channel.name.GetString(), TileStatus(channel, fee, tile.selectable, now).GetString());
    }
    m_tiles.GetTile(TouchCtrl::CANCEL_TILE).enabled = m_noticeMode == 2;
    if (m_tiles.m_hWnd) m_tiles.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL VekDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        switch (static_cast<BYTE>(msg->wParam)) {
        case VK_ESCAPE:
            PostMessage(WM_COMMAND, kLeaveCommand, 0);
            return TRUE;
        case VK_F4:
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
    CMainChildDlg::OnDestroy();
}

void VekDlg::OnLeave()
{
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, kShowOptionsCommand, 0);
}

// A pressed tile: the device start comes with the start confirmation.
void VekDlg::OnStartDevice() {}

LRESULT VekDlg::OnCardId(WPARAM, LPARAM)
{
    PostMessage(WM_COMMAND, kCheckinCommand, 0);
    return 1;
}

void VekDlg::EndConfirmation()
{
    m_confirmationOpen = false;
    if (!m_checkinDue) return;
    m_checkinDue = false;
    PostMessage(WM_COMMAND, kCheckinCommand, 0);
}

void VekDlg::OnCheckin()
{
    if (m_confirmationOpen) {
        m_checkinDue = true;
        return;
    }
    m_memberId = 0;
    const CString cardId = GetLastCardId();

    MemberDirectory& directory = GetMemberDirectory();
    bool refreshed = false;
    if (directory.IsRefreshDue()) refreshed = directory.Refresh(false);
    int row = directory.FindByCardId(cardId);
    if (row < 0 && !refreshed) {
        directory.Refresh(false);
        row = directory.FindByCardId(cardId);
    }
    if (row < 0) {
        CString notice;
        FormatText(notice, kUnknownCardText, cardId);
        SetNotice(1, notice, kShortNoticeMs);
        return;
    }

    const CSqlItem& item = directory.GetRow(row);
    const DWORD memberNumber = static_cast<DWORD>(item.GetLong("id"));
    CheckInMember member;
    member.privileged = item.GetInt("typ") == 2;
    member.groups.ParseList(item.GetString("grp"));

    VekDaten record;
    bool recordKnown = true;
    if (!member.privileged) {
        switch (record.LoadRecord(memberNumber)) {
        case LoadResult::found: break;
        case LoadResult::notFound: record.Reset(); break;
        case LoadResult::failed:
            // Not read: its free uses are not known, and none is granted on a guess.
            record.Reset();
            recordKnown = false;
            break;
        }
    }

    // The drinks dispenser's check-in comes with the drinks serving.
    if (GetTerminalType() == kDrinksTerminal) return;

    Relais& relais = GetRelais();
    Stammdaten settings;
    member.freeUsesTaken = recordKnown ? record.CountFreeUses(relais.GetFreeUsePeriod()) : -1;
    CheckInRules rules;
    rules.freeUsesAllowed = relais.GetFreeUses();
    rules.sunbedFee = settings.GetGebuehrSolar();
    m_perMinute = settings.GetProMinute() != 0;

    const Channels channels = relais.GetChannels();
    m_fees = ComputeChannelFees(channels, member, rules);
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
    if (!::IsRectEmpty(&clip)) ::IntersectRect(&fill, &client, &clip);
    const int saved = dc->SaveDC();
    if (CWnd* tiles = GetDlgItem(static_cast<int>(kTilesId))) {
        RECT r{};
        tiles->GetWindowRect(&r);
        ScreenToClient(&r);
        dc->ExcludeClipRect(&r);
    }
    dc->FillSolidRect(&fill, m_outerBackground);
    dc->RestoreDC(saved);
}
