/*
 * Asks how long a device shall run and shows what that costs. The device name, price, limits and
 * duration have to be set before the dialog opens, as OnInitDialog builds the texts and the look
 * of the buttons from them. OnMinus and OnPlus then move m_duration by kStepSeconds and write both
 * texts again, since a per-minute fee follows the duration. The fee shown comes from GetFee, so it
 * agrees with what a caller reads there for the same duration.
 */
#include "terminal/dialogs/StartDlg.h"

#include <algorithm>
#include <climits>

#include "devices/desktop/TimeText.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/text/MoneyText.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/gdi/CDC.h"
#include "ui/text/CHtmlTextCtrl.h"

namespace {

constexpr UINT kHeadingId = 1001;
constexpr UINT kDurationId = 1003;
constexpr UINT kMinusId = 1004;
constexpr UINT kPlusId = 1005;
constexpr UINT kFeeId = 1006;
constexpr UINT kCancelId = IDCANCEL;
constexpr UINT kStartId = IDOK;

constexpr UINT kHeadingText = 133;    // "[GERAET] starten"
constexpr UINT kMinutesText = 134;    // "Minuten"
constexpr UINT kFeeText = 141;        // "Bei Nutzung werden %s berechnet."
constexpr UINT kPerMinuteText = 190;  // "Preis pro Minute: %s"
constexpr UINT kStartImage = 314;
constexpr UINT kMinusImage = 316;
constexpr UINT kPlusImage = 317;
constexpr COLORREF kStartColor = 0x328C50;
constexpr COLORREF kDarkText = 0x141414;

} // namespace

BEGIN_MESSAGE_MAP(StartDlg, CNewDialog)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(kMinusId, &StartDlg::OnMinus)
    ON_BN_CLICKED(kPlusId, &StartDlg::OnPlus)
END_MESSAGE_MAP()

StartDlg::StartDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

StartDlg::~StartDlg() = default;

// The product is formed before the division, so part minutes count and the fraction is cut off
// only at the end: 25 per minute for 90 seconds is 2250 / 60 = 37. The result is clamped before it
// is narrowed, so a huge fee stops at the limit of int instead of wrapping.
int PerMinuteFee(int pricePerMinute, long long seconds)
{
    // 128 bits: any int price times any 64-bit number of seconds fits.
    const __int128 fee = static_cast<__int128>(pricePerMinute) * seconds / 60;
    return static_cast<int>(std::clamp<__int128>(fee, INT_MIN, INT_MAX));
}

int StartDlg::GetFee() const { return m_perMinute ? PerMinuteFee(m_price, m_duration) : m_price; }

COLORREF StartDlg::TextColor() const
{
    // Below a luminance of 151 the panel counts as dark and gets white text; 151 itself already
    // gets the dark text.
    return ColorLuminance(m_panelBackground) < 151 ? 0xFFFFFF : kDarkText;
}

CHtmlTextCtrl* StartDlg::Markup(UINT id) { return dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(static_cast<int>(id))); }

BOOL StartDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();

    struct Size {
        UINT id;
        int size, minimum;
    };
    for (const Size& s : {Size{kHeadingId, 240, 180}, Size{kDurationId, 200, 180}, Size{kFeeId, 180, 160},
                          Size{kCancelId, 140, 120}}) {
        CHtmlTextCtrl* markup = Markup(s.id);
        if (!markup) continue;
        markup->m_textSize = UnscaleForDpi(s.size, s.minimum);
        markup->m_background = m_panelBackground;
        if (s.id == kCancelId) {
            markup->m_linkColor = TextColor();
            markup->m_wholeControlLink = TRUE;  // a finger's target, as the start button is
        } else {
            markup->m_textColor = TextColor();
        }
    }
    if (CHtmlTextCtrl* duration = Markup(kDurationId)) duration->m_vCenter = TRUE;
    if (CHtmlTextCtrl* fee = Markup(kFeeId)) fee->m_bigSize = UnscaleForDpi(130, 100);

    CString heading;
    LoadText(heading, kHeadingText);
    heading.Replace("[GERAET]", m_deviceName);
    SetDlgItemText(static_cast<int>(kHeadingId), "<h1>" + heading + "?");
    ShowFee();

    if (m_startButton.SubclassDlgItem(kStartId, this)) {
        m_startButton.m_buttonColor = kStartColor;
        m_startButton.m_outerBackground = m_panelBackground;
        m_startButton.m_touchLook = TRUE;
        m_startButton.SetImage(kStartImage);
    }
    const struct {
        MetroImageButton& button;
        UINT id, image;
    } steps[] = {{m_minusButton, kMinusId, kMinusImage}, {m_plusButton, kPlusId, kPlusImage}};
    for (const auto& step : steps) {
        if (!step.button.SubclassDlgItem(step.id, this)) continue;
        step.button.m_buttonColor = m_panelBackground;
        step.button.m_outerBackground = m_panelBackground;
        step.button.m_touchLook = m_minimum < m_maximum;
        step.button.SetImage(step.image);
    }
    ShowDuration();

    // With both limits and the duration at 0 there is no time to choose, so the step buttons and
    // the duration disappear and the dialog only asks whether to start.
    if (m_minimum == 0 && m_maximum == 0 && m_duration == 0) {
        for (UINT id : {kMinusId, kPlusId, kDurationId})
            if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(SW_HIDE);
    }
    FitNarrowParent();
    return TRUE;
}

void StartDlg::FitNarrowParent()
{
    CWnd* parent = GetParent();
    if (!parent) return;
    RECT parentRect{}, dialogRect{};
    parent->GetWindowRect(&parentRect);
    GetWindowRect(&dialogRect);
    const int parentWidth = parentRect.right - parentRect.left;
    const int dialogWidth = dialogRect.right - dialogRect.left;
    if (parentWidth >= dialogWidth) return;

    const int base = GetDialogBaseUnits().cx;
    // Ten horizontal dialog units in pixels, one unit being a quarter of the base width: a base of
    // 8 gives 20. Without a base width the margin is 10 pixels.
    const int margin = base ? MulDiv(10, base, 4) : 10;
    const int target = parentWidth - 2 * margin;
    int headingWidth = 0;
    if (CWnd* heading = GetDlgItem(static_cast<int>(kHeadingId))) {
        RECT r{};
        heading->GetWindowRect(&r);
        headingWidth = r.right - r.left;
    }
    // The width the heading leaves free counts twice, so the controls shrink more than the dialog
    // does. A dialog of 600 with a heading of 560 and a target of 480 gives 480 / 640 = 0.75,
    // while the dialog itself goes to 0.8 of its width.
    const double factor = double(target) / double(dialogWidth + std::max(0, dialogWidth - headingWidth));
    for (UINT id : {kHeadingId, kMinusId, kDurationId, kPlusId, kFeeId, kCancelId, kStartId}) {
        CWnd* control = GetDlgItem(static_cast<int>(id));
        if (!control) continue;
        RECT r{};
        control->GetWindowRect(&r);
        // A child window is placed in its parent's client coordinates, so the screen rectangle has
        // to be converted before it is scaled.
        ScreenToClient(&r);
        const int width = r.right - r.left;
        // The start button keeps its width and only moves to the left; the other controls shrink
        // by the factor as well. Tops and heights stay as they are.
        const int newWidth = id == kStartId ? width : static_cast<int>(width * factor);
        control->SetWindowPos(nullptr, static_cast<int>(r.left * factor), r.top, newWidth, r.bottom - r.top,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(nullptr, 0, 0, target, dialogRect.bottom - dialogRect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StartDlg::ShowDuration()
{
    CString text;
    LoadText(text, kMinutesText);
    SetDlgItemText(static_cast<int>(kDurationId), "<h1>" + FormatMinutesSeconds(m_duration) + " " + text);
}

void StartDlg::ShowFee()
{
    if (m_price == 0) {
        SetDlgItemText(static_cast<int>(kFeeId), "");
        return;
    }
    CString fee;
    FormatText(fee, kFeeText, FormatMoney(GetFee()));
    if (m_perMinute) {
        CString perMinute;
        FormatText(perMinute, kPerMinuteText, FormatMoney(m_price));
        SetDlgItemText(static_cast<int>(kFeeId), "<h1>" + fee + "</h1><br><big><gray>" + perMinute);
    } else {
        SetDlgItemText(static_cast<int>(kFeeId), "<h1>" + fee);
    }
}

void StartDlg::OnMinus()
{
    if (m_duration <= m_minimum) return;
    // The lower end is the minimum or one step, whichever is larger, so that with a minimum of 0
    // the duration stops at one step and does not reach 0.
    m_duration = std::max(m_duration - kStepSeconds, std::max(m_minimum, kStepSeconds));
    ShowDuration();
    ShowFee();
}

void StartDlg::OnPlus()
{
    if (m_duration >= m_maximum) return;
    // The last step may be a short one, ending exactly at the maximum. OnMinus then takes whole
    // steps from there, so the durations on the way down can differ from those on the way up.
    m_duration = std::min(m_duration + kStepSeconds, m_maximum);
    ShowDuration();
    ShowFee();
}

BOOL StartDlg::OnEraseBkgnd(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    // The fill comes first, because it covers the whole client area and would hide the frame.
    dc->FillSolidRect(&client, m_panelBackground);
    CBrush frame(TextColor());
    dc->FrameRect(&client, &frame);
    return TRUE;
}
