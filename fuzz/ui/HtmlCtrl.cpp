// Texts of the HTML control (message boxes show server replies and file names in it): cut into
// tokens by CNewHtmlCtrl::SplitToken and laid out by CNewHtmlCtrl::RenderText's measuring pass
// on a memory DC, with the link table, the word rectangles and the page document it fills.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/gui/CBitmapDC.h"
#include "ui/text/CNewHtmlCtrl.h"

namespace {

void Tokens(const CString& input)
{
    CString text = input;
    std::string joined;
    while (!text.IsEmpty()) {
        const int left = text.GetLength();
        const CString token = CNewHtmlCtrl::SplitToken(text);
        if (token.IsEmpty() || text.GetLength() >= left) __builtin_trap();
        joined += token.str();
        int value = 0;
        const int tag = token[0] == '<' ? CNewHtmlCtrl::ParseTag(token, value) : -1;
        if (tag < -1 || tag >= 24 || value > 2 * CNewHtmlCtrl::kMaxTagNumber || value < -CNewHtmlCtrl::kMaxTagNumber)
            __builtin_trap();
    }
    if (joined != input.str()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Tokens(text);

    static CBitmapDC dc(nullptr, 1, 1);
    CNewHtmlCtrl ctrl;
    const RECT area{0, 0, 320, 240};
    const int bottom = ctrl.RenderText(&dc, text, TRUE, area);
    if (bottom < area.top + ctrl.m_margins.top + ctrl.m_scrollStep) __builtin_trap();
    bool filled = true;
    for (const CNewHtmlCtrl::LinkEntry& link : ctrl.m_links) {
        if (link.kind < CNewHtmlCtrl::LINK_NONE || link.kind > CNewHtmlCtrl::LINK_BUTTON) __builtin_trap();
        if (link.kind == CNewHtmlCtrl::LINK_NONE) filled = false;
        else if (!filled) __builtin_trap();  // entries are filled from index 0 upwards
    }
    if (static_cast<int>(ctrl.m_document.Items().size()) > ctrl.m_wordRects.GetCount()) __builtin_trap();
    if (ctrl.RenderText(&dc, text, TRUE, area) != bottom) __builtin_trap();
    return 0;
}
