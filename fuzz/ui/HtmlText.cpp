// Markup texts from string tables, language files and settings, as the markup control reads
// them: cut into tokens by CHtmlTextCtrl::NextToken, and laid out by CHtmlTextCtrl::Render
// without drawing (mode 1) on a memory DC, measuring height and width on the same path.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/gui/CBitmapDC.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/text/HtmlTextTags.h"

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void Tokens(const CString& input)
{
    CString text = input, token;
    int tag = -1;
    int left = text.GetLength();
    while (CHtmlTextCtrl::NextToken(token, text, tag)) {
        // Every token is taken from the front and the text gets shorter each time.
        if (token.IsEmpty() || text.GetLength() >= left || tag < 0 || tag >= HTAG_COUNT) __builtin_trap();
        if (tag != HTAG_WORD && !SameIgnoringCase(token.str(), HtmlTextTagName(tag))) __builtin_trap();
        left = text.GetLength();
    }
    if (!text.IsEmpty() || tag != HTAG_WORD) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Tokens(text);

    static CBitmapDC dc(nullptr, 320, 240);
    CHtmlTextCtrl ctrl;
    const int height = ctrl.Render(&dc, 1, text, RECT{0, 0, 320, 240});
    const int width = ctrl.m_measuredWidth;
    if (height < ctrl.m_lineHeight / 2 || ctrl.Render(&dc, 2, text, RECT{0, 0, 320, 240}) != width ||
        ctrl.m_measuredHeight != height)
        __builtin_trap();
    return 0;
}
