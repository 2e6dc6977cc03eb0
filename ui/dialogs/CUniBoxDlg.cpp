/*
 * Turns a style word, a markup text and optional captions into a laid-out message box, nearly all
 * of it in OnInitDialog. The order there matters: results decide which buttons show, captions
 * settle their widths, and only then are they placed; the body is filled before it is measured,
 * and the countdown line goes in last, under the buttons' final position. m_results ties the parts
 * together, since an entry both shows its button and is the value that EndDialog receives. After
 * that, button clicks, timer ticks and a click on the countdown line drive the box.
 */
#include "ui/dialogs/CUniBoxDlg.h"

#include <algorithm>

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/text/CNewHtmlCtrl.h"
#include "ui/theme/UniTables.h"

namespace {

constexpr UINT kYesText = 29027;
constexpr UINT kNoText = 29028;
constexpr UINT kCountdownTemplate = 29240;  // "Automatisch in [SEKUNDEN]"
constexpr UINT kOneSecond = 29241;
constexpr UINT kSeconds = 29242;  // "%d Sekunden"

// The picture strips of the body: coloured (classic style, or a white panel) and themed.
constexpr UINT kColorStrip = 24676;
constexpr UINT kThemedStrip = 24671;
// Indexes to pass through GetUniResourceId, unlike the two strips above, which are used as
// resource ids directly.
constexpr unsigned kFlatColorStripEntry = 17;
constexpr unsigned kFlatThemedStripEntry = 19;

constexpr int kButtonGap = 10;
constexpr int kBodyIndent = 45;  // the "<tab45>" of the body, and the countdown line's indent

} // namespace

BEGIN_MESSAGE_MAP(CUniBoxDlg, CNewDialog)
    ON_BN_CLICKED(49159, &CUniBoxDlg::OnButton1)
    ON_BN_CLICKED(49160, &CUniBoxDlg::OnButton2)
    ON_BN_CLICKED(3, &CUniBoxDlg::OnButton3)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(CUniBoxDlg::kCountdownId, &CUniBoxDlg::OnCountdownClicked)
END_MESSAGE_MAP()

CUniBoxDlg::CUniBoxDlg() : CNewDialog(kTemplateId, nullptr) {}

// A style without icon bits takes the default branch together with MB_ICONEXCLAMATION, so the body
// has a picture in either case.
int CUniBoxDlg::PictureForStyle(UINT style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return 29;
    case MB_ICONQUESTION: return 28;
    case MB_ICONASTERISK: return 2;
    case MB_USERICON: return 27;
    default: return 30;
    }
}

UINT CUniBoxDlg::BodyStrip(int style, COLORREF panelBackground, bool& themed)
{
    const bool flat = style == UNI_STYLE_TOUCH_FLAT;
    // A white panel takes the coloured strip even in a touch style; recolouring applies only to
    // touch styles on another background.
    themed = style >= UNI_STYLE_TOUCH && panelBackground != 0xFFFFFF;
    if (themed) return flat ? static_cast<UINT>(GetUniResourceId(kFlatThemedStripEntry)) : kThemedStrip;
    return flat ? static_cast<UINT>(GetUniResourceId(kFlatColorStripEntry)) : kColorStrip;
}

// One second has a text of its own; other counts go through the plural pattern, so in German 5
// gives "Automatisch in 5 Sekunden".
CString CUniBoxDlg::CountdownText(int seconds)
{
    CString count;
    if (seconds == 1) LoadText(count, kOneSecond);
    else FormatText(count, kSeconds, seconds);
    CString text;
    translation_detail::LoadGermanText(text, kCountdownTemplate);  // TranslateText translates it
    TranslateText(text, "[SEKUNDEN]", count);
    return MakeLinkMarkup(text);
}

BOOL CUniBoxDlg::OnInitDialog()
{
    // Must come first: the base measures m_charWidth, which SetCustomCaptions uses, and runs the
    // factory that creates the body control.
    CNewDialog::OnInitDialog();
    SetResults();
    SetCustomCaptions();
    // Starts at 1 because SetResults gives the first button a result in both of its branches.
    for (int i = 1; i < 3; ++i)
        if (CWnd* button = GetDlgItem(kButtonIds[i])) button->ShowWindow(m_results[i] ? SW_SHOW : SW_HIDE);
    ArrangeButtons();

    // The factory made the body an HTML control; without one the text stays the template's.
    auto* body = dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kBodyId)));
    if (body) {
        FillBody(body);
        FitHeight(body);
    }
    if (m_autoCloseSeconds > 0) StartCountdown();

    const UINT defaultId = DefaultButtonId();
    SendMessage(DM_SETDEFID, defaultId, 0);
    if (HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(defaultId)))
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
    return TRUE;
}

void CUniBoxDlg::SetResults()
{
    // Types other than the Yes/No pair and MB_OKCANCEL, MB_RETRYCANCEL for example, end up with a
    // single OK button.
    const UINT type = m_style & MB_TYPEMASK;
    if (type == MB_YESNO || type == MB_YESNOCANCEL) {
        m_results[0] = IDYES;
        m_results[1] = IDNO;
        m_results[2] = type == MB_YESNOCANCEL ? IDCANCEL : 0;
        CString caption;
        if (LoadText(caption, kYesText)) SetDlgItemText(kButtonIds[0], caption);
        if (LoadText(caption, kNoText)) SetDlgItemText(kButtonIds[1], caption);
    } else {
        m_results[0] = IDOK;
        m_results[1] = type == MB_OKCANCEL ? IDCANCEL : 0;
        m_results[2] = 0;
    }
}

void CUniBoxDlg::SetCustomCaptions()
{
    // Room beside the text: three character widths, or 36 pixels if the base measured none. A 100
    // pixel caption at a character width of 7 needs 121. Buttons are only widened, and without a
    // device context needed is 0, which leaves the width alone.
    const int margin = 3 * (m_charWidth ? m_charWidth : 12);
    for (int i = 0; i < 3; ++i) {
        if (m_captions[i].IsEmpty()) continue;
        CWnd* button = GetDlgItem(kButtonIds[i]);
        if (!button) continue;
        button->SetWindowText(m_captions[i]);
        CDC* dc = GetDC();
        const int needed = dc ? dc->GetTextExtent(m_captions[i]).cx + margin : 0;
        if (dc) ReleaseDC(dc);
        const CRect rect = ItemRect(kButtonIds[i]);
        if (rect.Width() < needed)
            button->SetWindowPos(nullptr, 0, 0, needed, rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CUniBoxDlg::ArrangeButtons()
{
    CRect client;
    GetClientRect(&client);
    // Starting at minus one gap leaves gaps only between buttons. Two of 80 pixels total 170; in a
    // client area 400 wide the first starts at 220 and the second at 310, ending 10 short of the
    // edge. If the row is too wide, it starts at the left edge instead.
    int total = -kButtonGap;
    for (int i = 0; i < 3; ++i)
        if (m_results[i]) total += ItemRect(kButtonIds[i]).Width() + kButtonGap;
    int x = std::max<int>(client.left, client.right - kButtonGap - total);
    for (int i = 0; i < 3; ++i) {
        if (!m_results[i]) continue;
        const CRect rect = ItemRect(kButtonIds[i]);
        if (CWnd* button = GetDlgItem(kButtonIds[i]))
            button->SetWindowPos(nullptr, x, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += rect.Width() + kButtonGap;
    }
}

UINT CUniBoxDlg::DefaultButtonId() const
{
    int index = 0;
    if ((m_style & MB_DEFMASK) == MB_DEFBUTTON2) index = 1;
    else if ((m_style & MB_DEFMASK) == MB_DEFBUTTON3) index = 2;
    // A hidden button would answer 0, which callers take for a box that was never shown
    // (MB_DEFBUTTON2 on a one-button box): the first button is the default then.
    return m_results[index] ? kButtonIds[index] : kButtonIds[0];
}

void CUniBoxDlg::FillBody(CNewHtmlCtrl* body)
{
    CString text;
    text.Format("<img%d><tab%d>%s", PictureForStyle(m_style), kBodyIndent, m_text.GetString());
    // Indents continuation lines like the first; the 45 must match kBodyIndent. It runs before the
    // closing break is added, so that one gets no tab: "A<br>B" with picture 29 becomes
    // "<img29><tab45>A<br><tab45>B<br>".
    text.Replace("<br>", "<br><tab45>");
    text += "<br>";

    bool themed = false;
    const UINT strip = BodyStrip(GetUniOption(UNI_OPTION_STYLE), m_panelBackground, themed);
    if (themed) body->LoadThemedImageStrip(strip);
    else body->LoadImageStrip(strip);
    body->SetWindowText(text);
}

void CUniBoxDlg::FitHeight(CNewHtmlCtrl* body)
{
    TEXTMETRIC tm{};
    GetFontMetrics(tm, 90, GetDefaultFontFace());
    // The content plus half a text line, but at least a scaled 40. Content of 200 with a 16 pixel
    // font needs 208, so a body of 120 grows by 88.
    const int needed = std::max<int>(body->GetContentHeight() + tm.tmHeight / 2, ScaleSizeForDpi(40, 40).cy);
    CRect client;
    body->GetClientRect(&client);
    if (client.Height() >= needed) return;
    const int grow = std::min<int>(needed - client.Height(), ScaleSizeForDpi(250, 250).cy);

    // Keeps the base's layout rectangle in step with the taller body, as IsOutsidePanels tests
    // points against it.
    m_layoutRect.bottom += grow;
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect bodyRect = ItemRect(kBodyId);
    body->SetWindowPos(nullptr, 0, 0, bodyRect.Width(), bodyRect.Height() + grow,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Hidden buttons move too, so all three keep their place relative to the body's lower edge.
    for (UINT id : kButtonIds) {
        const CRect rect = ItemRect(id);
        if (CWnd* button = GetDlgItem(id))
            button->SetWindowPos(nullptr, rect.left, rect.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Without the countdown control no timer starts, and the box stays open until it is answered.
void CUniBoxDlg::StartCountdown()
{
    CWnd* line = GetDlgItem(kCountdownId);
    if (!line) return;
    const CRect rect = ItemRect(kCountdownId);
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + rect.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Read after FitHeight has moved the buttons; measured earlier, the line would land inside the
    // grown body.
    const int top = ItemRect(kButtonIds[0]).bottom + 1;
    line->SetWindowPos(nullptr, rect.left + kBodyIndent, top, rect.Width() - kBodyIndent, rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    line->SetWindowText(CountdownText(m_autoCloseSeconds));
    line->ShowWindow(SW_SHOW);
    m_timerId = SetTimer(kCountdownTimer, 1000);
}

// Window rectangles come in screen coordinates, while SetWindowPos places a child in its parent's
// client coordinates; after the mapping callers can pass the values straight back.
CRect CUniBoxDlg::ItemRect(UINT id) const
{
    CRect rect;
    if (HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(id))) {
        ::GetWindowRect(item, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

void CUniBoxDlg::OnButton1() { EndDialog(m_results[0]); }
void CUniBoxDlg::OnButton2() { EndDialog(m_results[1]); }
void CUniBoxDlg::OnButton3() { EndDialog(m_results[2]); }

// The window keeps the height that StartCountdown added; only the line disappears.
void CUniBoxDlg::OnCountdownClicked()
{
    if (m_timerId) KillTimer(m_timerId);
    m_timerId = 0;
    if (CWnd* line = GetDlgItem(kCountdownId)) line->ShowWindow(SW_HIDE);
}

void CUniBoxDlg::OnTimer(UINT_PTR id)
{
    // KillTimer does not remove a tick already in the queue, so one arriving after the countdown
    // was stopped finds m_timerId at 0 and is dropped.
    if (!m_timerId || id != m_timerId) return;
    // Starting from 3, the line shows 3, then 2 and 1 after the first two ticks, and the third
    // tick ends the countdown.
    if (--m_autoCloseSeconds > 0) {
        SetDlgItemText(kCountdownId, CountdownText(m_autoCloseSeconds));
        return;
    }
    KillTimer(m_timerId);
    m_timerId = 0;
    const LRESULT defaultId = SendMessage(DM_GETDEFID, 0, 0);
    PostMessage(WM_COMMAND, static_cast<WPARAM>(defaultId), 0);
}

void CUniBoxDlg::OnDestroy()
{
    // Reached with the timer still running when the box is answered before the countdown ends.
    if (m_timerId) KillTimer(m_timerId);
    m_timerId = 0;
    CNewDialog::OnDestroy();
}
