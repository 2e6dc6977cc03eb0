#pragma once
// The terminal page: the full-screen page customers see and touch. It owns the touch tiles,
// shows one notice at a time (a text, a mode and how long it stays), refreshes the tiles every
// second, reacts to the staff keys and checks a member in when a card or the member app gave an
// ID: it finds the member, works out per relay channel whether the use is free, costs the fee
// or is not offered, and opens the devices on the tiles.
//
// Notice modes: 0 the start-up hint (no tile enabled), 1 the terminal text or a short notice
// (tiles shown, none selectable), 2 a member is choosing (open devices selectable, the cancel
// tile shown).
//
// A check-in asked for while a start or drinks confirmation is open waits: the confirmation
// runs inside the page's modal loop, and a second customer's card must not replace the member
// whose choice is about to be booked. It runs once, with the last read ID, when the
// confirmation has ended (BeginConfirmation / EndConfirmation).
//
// A pressed tile opens the start confirmation; after IDOK the fee is booked at the member
// service, the channel started and the use recorded in the member's usage record. On a drinks
// terminal the check-in itself serves: a free drink at once, a paid one after its confirmation
// and booking. Privileged members ("typ" 2) are never booked or recorded. A start whose device
// has no time at all books, switches and records nothing. A use that cannot be written into the
// usage record goes to the staff's list (UnrecordedUses.h). UI thread.
#include "foundation/time/CDateTime.h"
#include "terminal/pages/CheckInFees.h"
#include "terminal/tiles/TouchCtrl.h"
#include "ui/app/CMainChildDlg.h"

class VekDlg : public CMainChildDlg {
public:
    static constexpr UINT kTemplateId = 312;
    static constexpr UINT kTilesId = 1000;
    static constexpr UINT kLeaveCommand = 32776;
    static constexpr UINT kCheckinCommand = 32782;
    static constexpr UINT kShowOptionsCommand = 32778;  // to the main window
    static constexpr DWORD kShortNoticeMs = 5000;

    VekDlg();
    ~VekDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawBackground(CDC* dc, RECT clip) override;

    // The notice and its mode; it stays for milliseconds (0: until another replaces it). The
    // tiles are refreshed.
    void SetNotice(int mode, const CString& text, DWORD milliseconds);
    void RefreshTiles();
    // On a drinks terminal, in place of the tiles: the notice, and below it the remaining time
    // while the dispenser runs.
    void RefreshDrinksDisplay();

    // Around a start or drinks confirmation: check-ins asked for meanwhile run after it.
    void BeginConfirmation() { m_confirmationOpen = true; }
    void EndConfirmation();

    TouchCtrl m_tiles;
    CString m_noticeText;
    int m_noticeMode = 0;
    UINT_PTR m_timerId = 0;
    ULONGLONG m_noticeDeadline = 0;  // GetTickCount64 at which the notice ends; 0: it stays
    int m_memberId = 0;
    ChannelFees m_fees{};
    bool m_perMinute = false;
    CString m_terminalText;

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnLeave();
    void OnStartDevice();
    LRESULT OnCardId(WPARAM wParam, LPARAM lParam);
    void OnCheckin();
    DECLARE_MESSAGE_MAP()

private:
void DrinksCheckin(DWORD memberNumber, bool privileged, const CMyDWordArray& groups, bool recordKnown,
                       const CDateTime& lastDrink);
    void ServeDrink();
    void LoadBackgroundPicture();
    CString TileStatus(const RelaisItem& channel, int fee, bool selectable, ULONGLONG now) const;

    bool m_confirmationOpen = false;
    bool m_checkinDue = false;
};
