// The progress bar: a range, a position kept inside it, and a bar drawn from the left over the
// part of the range the position has reached. Workers move it with sent messages, which run
// here on the thread that owns the bar, so its state needs no lock.
#include <algorithm>

#include "platform/gui/controls/ControlInternals.h"

namespace platform::gui {

namespace {

constexpr COLORREF kBorder = RGB(188, 188, 188);
constexpr COLORREF kTrough = RGB(230, 230, 230);

class ProgressBar : public ControlState {
public:
    explicit ProgressBar(HWND hwnd) : ControlState(hwnd) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Pixels of the inner width the position fills.
    int Filled(int innerWidth) const;
    void Paint(HDC dc);
    // Invalidates only when the filled part changes: a worker may report every few bytes.
    void Changed(int filledBefore);
    int InnerWidth() const { return std::max(0, Client().right - 2); }
    // The position held inside the range; an inverted range holds it at its low end.
    int ClampedPosition(int position) const
    {
        return m_high >= m_low ? std::clamp(position, m_low, m_high) : m_low;
    }

    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
};

int ProgressBar::Filled(int innerWidth) const
{
    if (m_high <= m_low) return 0;
    const long long span = static_cast<long long>(m_high) - m_low;
    return static_cast<int>(static_cast<long long>(innerWidth) * (static_cast<long long>(m_pos) - m_low) / span);
}

void ProgressBar::Paint(HDC dc)
{
    const RECT client = Client();
    HBRUSH border = CreateSolidBrush(kBorder);
    FrameRect(dc, &client, border);
    DeleteObject(border);
    RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    if (inner.right <= inner.left || inner.bottom <= inner.top) return;
    RECT bar = inner;
    bar.right = inner.left + Filled(inner.right - inner.left);
    RECT rest = inner;
    rest.left = bar.right;
    HBRUSH trough = CreateSolidBrush(kTrough);
    FillRect(dc, &rest, trough);
    DeleteObject(trough);
    if (bar.right > bar.left) FillRect(dc, &bar, GetSysColorBrush(Enabled() ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT));
}

void ProgressBar::Changed(int filledBefore)
{
    if (Filled(InnerWidth()) != filledBefore) InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT ProgressBar::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HandlePaintMessage(hwnd, message, wParam, [this](HDC dc) { Paint(dc); })) return 0;
    switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case PBM_SETPOS: {
        const int before = m_pos;
        const int filled = Filled(InnerWidth());
        m_pos = ClampedPosition(static_cast<int>(wParam));
        Changed(filled);
        return before;
    }
    case PBM_SETRANGE32: {
        const LRESULT before = MAKELONG(static_cast<WORD>(m_low), static_cast<WORD>(m_high));
        const int filled = Filled(InnerWidth());
        m_low = static_cast<int>(wParam);
        m_high = static_cast<int>(lParam);
        m_pos = ClampedPosition(m_pos);
        Changed(filled);
        return before;
    }
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = PBRANGE{m_low, m_high};
        return wParam ? m_low : m_high;
    case PBM_GETPOS: return m_pos;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ProgressBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ProgressBar>(hwnd, message, wParam, lParam);
}

} // namespace platform::gui
