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
// A check-in asked for while a start or drinks confirmation is open (or its booking under way)
// waits: the confirmation runs inside the page's modal loop, and a second customer's card must
// not replace the member whose choice is about to be booked. It runs once, with the last read
// ID, when the confirmation has ended, and when that ended in a notice with a time (the device
// started, the drink served, the booking failed), once that notice has been shown for its time
// (BeginConfirmation / EndConfirmation).
//
// A pressed tile opens the start confirmation; after IDOK the fee is booked at the member
// service, the channel started and the use recorded in the member's usage record. The booking
// runs on a thread of its own (FeeBookingJob.h) while the page shows that it books and goes on
// counting down the running tiles; taps and the staff keys ESC and F4 do nothing until its
// outcome is known. A free use is counted again under the usage record's lock before anything
// is switched: when another terminal on the data folder took the member's last free use
// meanwhile, the start is refused (string 158) and nothing is switched or recorded.
//
// A member's offer ends by itself: 60 s after the check-in or the last touch on the screen,
// whichever came later, the page returns to the terminal text with no member, and an open
// confirmation ends as cancelled.
//
// On a drinks terminal the check-in itself serves: a free drink at once, a paid one after its
// confirmation and booking; a check-in while the dispenser still serves is refused (string 159).
// Privileged members ("typ" 2) are never booked or recorded. A start whose device has no time at
// all books, switches and records nothing. A use that cannot be written into the usage record
// goes to the staff's list (UnrecordedUses.h). UI thread.
#include <functional>

#include "foundation/time/CDateTime.h"
#include "terminal/pages/CheckInFees.h"
#include "terminal/pages/FeeBookingJob.h"
#include "terminal/tiles/TouchCtrl.h"
#include "ui/app/CMainChildDlg.h"

class StartDlg;

class VekDlg : public CMainChildDlg {
public:
    static constexpr UINT kTemplateId = 312;
    static constexpr UINT kTilesId = 1000;
    static constexpr UINT kLeaveCommand = 32776;
    static constexpr UINT kCheckinCommand = 32782;
    static constexpr UINT kShowOptionsCommand = 32778;  // to the main window
    static constexpr DWORD kShortNoticeMs = 5000;
    // A member's offer ends after this long without a touch.
    static constexpr ULONGLONG kOfferIdleMs = 60000;
    // Posted to the page by its booking's thread.
    static constexpr UINT WM_BOOKING_ENDED = WM_APP + 31;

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

    // Around a start or drinks confirmation and its booking: check-ins asked for meanwhile run
    // after it (after its notice, when one with a time is up).
    void BeginConfirmation() { m_confirmationOpen = true; }
    void EndConfirmation();
    bool IsBooking() const { return m_booking.IsBusy(); }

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
    LRESULT OnBookingEnded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // A sunbed start confirmed with IDOK.
    struct ConfirmedStart {
        int channel = 0;
        DWORD member = 0;    // 0: nobody's (F4)
        bool recorded = false;  // booked and recorded: a member below type 2
        bool freeUse = false;   // the tile offered it free
        int fee = 0;
        UINT duration = 0;
    };

    // Runs the confirmation; IDCANCEL also when the offer ended meanwhile.
    INT_PTR RunConfirmation(StartDlg& dialog);
    // Books on the job's thread and runs then once the service accepted the booking; a
    // refused or unknown booking shows string 171. Either way the confirmation ends after.
    void BookThen(const FeeBookingRequest& booking, std::function<void()> then);
    void CompleteStart(const ConfirmedStart& start);
    void DrinksCheckin(DWORD memberNumber, bool privileged, const CMyDWordArray& groups, bool recordKnown,
                       const CDateTime& lastDrink);
    void RecordDrinkAndServe(DWORD memberNumber, const CDateTime& now, int fee);
    void ServeDrink();
    void LoadBackgroundPicture();
    CString TileStatus(const RelaisItem& channel, int fee, bool selectable, ULONGLONG now) const;
    // The offer's end after kOfferIdleMs without a touch (timer).
    void EndOfferWhenIdle(ULONGLONG now);
    void ReturnToIdle();

    bool m_confirmationOpen = false;
    bool m_checkinDue = false;
    StartDlg* m_confirmation = nullptr;  // while a confirmation's modal loop runs
    bool m_offerEnded = false;           // the idle time ended the open confirmation
    ULONGLONG m_offerSince = 0;          // when the offer or its confirmation opened
    ULONGLONG m_lastTouch = 0;           // the last button press anywhere on the screen
    int m_touchObserver = 0;
    FeeBookingJob m_booking;
    std::function<void()> m_afterBooking;
};
