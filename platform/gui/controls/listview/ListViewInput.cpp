// The list view's selection by mouse and keys: a click selects a row alone, Ctrl+click adds or
// removes it, Shift+click selects the range from the selection mark; the arrow, page, Home and
// End keys move the focus and the selection the same way (with Ctrl the focus alone); a click on
// a check box or Space toggles it. Letters typed within the type-ahead time of each other make
// one prefix that is searched for (LVN_ODFINDITEMA with LVS_OWNERDATA), and LVM_FINDITEM.
#include <algorithm>
#include <cctype>

#include "platform/Clock.h"
#include "platform/gui/controls/listview/ListView.h"

namespace platform::gui {

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool Held(int key)
{
    return GetKeyState(key) < 0;
}

} // namespace

void ListView::SelectOnly(int row)
{
    DeselectAllBut(row);
    if (!ValidRow(row)) return;
    SetState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_selectionMark = row;
}

void ListView::MoveFocus(int row)
{
    if (ValidRow(row)) SetState(row, LVIS_FOCUSED, LVIS_FOCUSED);
}

void ListView::ToggleCheck(int row)
{
    // An owner-data list's check boxes are its owner's.
    if (m_ownerData || !CheckBoxes() || !ValidRow(row)) return;
    const bool checked = (State(row) & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
    SetState(row, INDEXTOSTATEIMAGEMASK(checked ? 1 : 2), LVIS_STATEIMAGEMASK);
}

void ListView::OnButtonDown(POINT client, WPARAM keys, bool doubleClick)
{
    if (!Focused()) SetFocus(hwnd);
    UINT flags = 0;
    const int row = HitTest(client, flags, nullptr);
    const bool shift = (keys & MK_SHIFT) && !SingleSelection();
    const bool ctrl = (keys & MK_CONTROL) && !SingleSelection();
    if (!ValidRow(row)) {
        if (!shift && !ctrl) DeselectAllBut(-1);  // a click beside the rows
    } else if ((flags & LVHT_ONITEMSTATEICON) && CheckBoxes() && !m_ownerData) {
        ToggleCheck(row);
    } else {
        if (shift) {
            if (!ValidRow(m_selectionMark)) m_selectionMark = ValidRow(m_focus) ? m_focus : row;
            SelectRange(m_selectionMark, row, ctrl);
            MoveFocus(row);
        } else if (ctrl) {
            SetState(row, (State(row) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
            MoveFocus(row);
            m_selectionMark = row;
        } else if (!doubleClick || !(State(row) & LVIS_SELECTED)) {
            SelectOnly(row);
        }
        EnsureVisible(row, false);
    }
    if (doubleClick && IsWindow(hwnd)) NotifyActivate(NM_DBLCLK, client);
}

void ListView::OnRightButtonDown(POINT client)
{
    if (!Focused()) SetFocus(hwnd);
    UINT flags = 0;
    const int row = HitTest(client, flags, nullptr);
    if (!ValidRow(row)) return;
    // A row outside the selection becomes the selection; within it the selection stays.
    if (State(row) & LVIS_SELECTED) MoveFocus(row);
    else SelectOnly(row);
}

void ListView::MoveByKey(int row)
{
    if (Count() == 0) return;
    row = std::clamp(row, 0, Count() - 1);
    const bool shift = Held(VK_SHIFT) && !SingleSelection();
    const bool ctrl = Held(VK_CONTROL) && !SingleSelection();
    if (shift) {
        if (!ValidRow(m_selectionMark)) m_selectionMark = ValidRow(m_focus) ? m_focus : row;
        SelectRange(m_selectionMark, row, ctrl);
        MoveFocus(row);
    } else if (ctrl) {
        MoveFocus(row);
    } else {
        SelectOnly(row);
    }
    EnsureVisible(row, false);
}

bool ListView::OnKeyDown(UINT key)
{
    const int focus = m_focus;
    const bool none = !ValidRow(focus);
    switch (key) {
    case VK_UP: MoveByKey(none ? 0 : focus - 1); return true;
    case VK_DOWN: MoveByKey(none ? 0 : focus + 1); return true;
    case VK_HOME: MoveByKey(0); return true;
    case VK_END: MoveByKey(Count() - 1); return true;
    case VK_PRIOR:
    case VK_NEXT: {
        // A page: the view and the focus move by the rows that show in full.
        const int page = key == VK_NEXT ? PerPage() : -PerPage();
        SetTop(m_top + page);
        MoveByKey(none ? FirstVisibleRow() : focus + page);
        return true;
    }
    case VK_LEFT:
    case VK_RIGHT:
        OnScroll(SB_HORZ, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT);
        return true;
    case VK_SPACE:
        if (none) return true;
        if (Held(VK_CONTROL) && !SingleSelection()) {
            SetState(focus, (State(focus) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
            m_selectionMark = focus;
        } else if (CheckBoxes() && !m_ownerData) {
            // The focused row's box toggles, and the other selected rows take its new state.
            ToggleCheck(focus);
            if (!ValidRow(focus)) return true;
            const UINT image = State(focus) & LVIS_STATEIMAGEMASK;
            for (int row = NextWithState(-1, LVIS_SELECTED, false); row >= 0; row = NextWithState(row, LVIS_SELECTED, false))
                if (row != focus) SetState(row, image, LVIS_STATEIMAGEMASK);
        } else if (!(State(focus) & LVIS_SELECTED)) {
            SelectOnly(focus);
        }
        return true;
    default: return false;
    }
}

void ListView::OnChar(char typed)
{
    const auto ch = static_cast<unsigned char>(typed);
    if (ch < 0x20 || ch == 0x7F || Held(VK_CONTROL) || Count() == 0) return;
    const ULONGLONG now = GetTickCount64();
    if (m_typed.empty() || now - m_typedAt > kTypeAheadMs) m_typed.clear();
    m_typedAt = now;
    if (m_typed.empty() && ch == ' ') return;  // Space alone selects or checks (WM_KEYDOWN)
    m_typed += typed;
    // The same letter again and again steps through the rows that begin with it; a longer
    // prefix is looked for from the focused row on, a new one after it.
    const bool repeated = m_typed.size() > 1 && std::all_of(m_typed.begin(), m_typed.end(), [&](char c) { return c == typed; });
    const std::string wanted = repeated ? std::string(1, typed) : m_typed;
    int start = ValidRow(m_focus) ? m_focus : 0;
    if (ValidRow(m_focus) && (m_typed.size() == 1 || repeated)) start = m_focus + 1;
    if (start >= Count()) start = 0;
    LVFINDINFOA info;
    info.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    info.psz = wanted.c_str();
    const int found = Find(start, info);
    if (!ValidRow(found)) return;  // nothing begins so: the selection stays
    SelectOnly(found);
    EnsureVisible(found, false);
}

int ListView::Find(int first, const LVFINDINFOA& info)
{
    if (Count() == 0) return -1;
    const bool wrap = (info.flags & LVFI_WRAP) != 0;
    if (first >= Count()) {
        if (!wrap) return -1;
        first = 0;
    }
    first = std::max(first, 0);
    if (m_ownerData) {
        NMLVFINDITEMA find;
        find.iStart = first;
        find.lvfi = info;
        const LRESULT row = Notify(find.hdr, LVN_ODFINDITEMA);
        return row >= 0 && row < Count() ? static_cast<int>(row) : -1;
    }
    const std::string text = info.psz ? info.psz : "";
    auto matches = [&](int row) {
        if (info.flags & LVFI_PARAM) return Data(row) == info.lParam;
        if (!(info.flags & (LVFI_STRING | LVFI_PARTIAL))) return false;
        const std::string cell = CellText(row, 0);
        if (info.flags & LVFI_PARTIAL) return StartsWithNoCase(cell, text);
        return cell.size() == text.size() && StartsWithNoCase(cell, text);
    };
    for (int row = first; row < Count(); ++row)
        if (matches(row)) return row;
    if (wrap)
        for (int row = 0; row < first && row < Count(); ++row)
            if (matches(row)) return row;
    return -1;
}

} // namespace platform::gui
