// Where the list view's rows are kept: its own rows, or with LVS_OWNERDATA only a count whose
// cells the owner gives (LVN_GETDISPINFOA). The rows' states and every change of them, told to
// the parent as LVN_ITEMCHANGED; sorting with the caller's comparison (LVM_SORTITEMSEX).
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "platform/gui/controls/listview/ListView.h"

namespace platform::gui {

namespace {

constexpr UINT kItemStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK |
                             LVIS_STATEIMAGEMASK;
// What an owner-data list keeps of its rows' states; the owner keeps the rest.
constexpr UINT kOwnerDataStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;
constexpr UINT kMarkStates = LVIS_CUT | LVIS_DROPHILITED;
constexpr UINT kSelectionStates = LVIS_SELECTED | LVIS_FOCUSED;

// A stable merge sort that stays inside its arrays whatever the comparison answers: the
// comparison is the caller's, and need not be consistent.
template <class Before>
void StableSort(std::vector<int>& order, Before before)
{
    std::vector<int> buffer(order.size());
    const size_t n = order.size();
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t left = 0; left < n; left += 2 * width) {
            const size_t middle = std::min(left + width, n), right = std::min(left + 2 * width, n);
            size_t a = left, b = middle, out = left;
            // The right one goes first only when it must come before the left one.
            while (a < middle && b < right) buffer[out++] = before(order[b], order[a]) ? order[b++] : order[a++];
            while (a < middle) buffer[out++] = order[a++];
            while (b < right) buffer[out++] = order[b++];
        }
        order.swap(buffer);
    }
}

} // namespace

// ---- cells ------------------------------------------------------------------------------------

CellView ListView::Fetch(int row, int column, UINT mask, int textLimit) const
{
    CellView view;
    if (!m_ownerData) {
        const ListRow& r = m_rows[static_cast<size_t>(row)];
        if (column >= 0 && column < static_cast<int>(r.cells.size())) {
            const ListCell& cell = r.cells[static_cast<size_t>(column)];
            if (mask & LVIF_TEXT) view.text = cell.text;
            if (mask & LVIF_IMAGE) view.image = cell.image;
        }
        if (mask & LVIF_STATE) view.stateImage = r.state & LVIS_STATEIMAGEMASK;
        return view;
    }
    textLimit = std::max(1, textLimit);
    std::vector<char> buffer(static_cast<size_t>(textLimit), '\0');
    NMLVDISPINFOA info;
    info.item.mask = mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_INDENT);
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.stateMask = (mask & LVIF_STATE) ? LVIS_STATEIMAGEMASK : 0;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = textLimit;
    info.item.iImage = -1;
    Notify(info.hdr, LVN_GETDISPINFOA);
    const LPSTR text = info.item.pszText;
    if ((mask & LVIF_TEXT) && text && text != LPSTR_TEXTCALLBACK) {
        // Whichever buffer the text is in, no more than the list's buffer holds.
        view.text.assign(text, strnlen(text, static_cast<size_t>(textLimit - 1)));
    }
    if (mask & LVIF_IMAGE) view.image = info.item.iImage;
    if ((mask & LVIF_STATE) && (info.item.mask & LVIF_STATE)) view.stateImage = info.item.state & LVIS_STATEIMAGEMASK;
    return view;
}

ListCell& ListView::Cell(int row, int column)
{
    auto& cells = m_rows[static_cast<size_t>(row)].cells;
    if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<size_t>(column) + 1);
    return cells[static_cast<size_t>(column)];
}

// ---- states ------------------------------------------------------------------------------------

UINT ListView::State(int row) const
{
    if (!m_ownerData) return m_rows[static_cast<size_t>(row)].state;
    UINT state = m_selected.Contains(row) ? LVIS_SELECTED : 0;
    if (row == m_focus) state |= LVIS_FOCUSED;
    if (const auto mark = m_marks.find(row); mark != m_marks.end()) state |= mark->second;
    return state;
}

UINT ListView::StateWithImage(int row, UINT mask) const
{
    UINT state = State(row);
    if (m_ownerData && (mask & LVIS_STATEIMAGEMASK)) state |= Fetch(row, 0, LVIF_STATE).stateImage;
    return state & mask;
}

void ListView::StoreState(int row, UINT state)
{
    if (state & LVIS_FOCUSED) m_focus = row;
    else if (m_focus == row) m_focus = -1;
    if (!m_ownerData) {
        m_rows[static_cast<size_t>(row)].state = state;
        return;
    }
    if (state & LVIS_SELECTED) m_selected.Add(row, row);
    else m_selected.Remove(row, row);
    if (state & kMarkStates) m_marks[row] = state & kMarkStates;
    else m_marks.erase(row);
}

void ListView::SetState(int row, UINT state, UINT mask, bool notify)
{
    mask &= m_ownerData ? kOwnerDataStates : kItemStates;
    UINT old = State(row);
    if (((old & ~mask) | (state & mask)) == old) return;
    const UINT gained = state & mask & ~old;
    // The others give way first, each told of it: the focus, and in a single-selection list
    // the selection.
    if ((gained & LVIS_FOCUSED) && ValidRow(m_focus) && m_focus != row) SetState(m_focus, 0, LVIS_FOCUSED);
    if ((gained & LVIS_SELECTED) && SingleSelection()) DeselectAllBut(row);
    if (!ValidRow(row)) return;  // a handler of those notifications took the row away
    old = State(row);
    const UINT next = (old & ~mask) | (state & mask);
    if (next == old) return;
    StoreState(row, next);
    InvalidateRow(row, ((old ^ next) & ~kSelectionStates) != 0);
    if (notify) NotifyItemChanged(row, old, next);
}

void ListView::NotifyItemChanged(int row, UINT oldState, UINT newState)
{
    NMLISTVIEW change;
    change.iItem = row;
    change.uChanged = LVIF_STATE;
    change.uOldState = oldState;
    change.uNewState = newState;
    change.lParam = ValidRow(row) ? Data(row) : 0;
    Notify(change.hdr, LVN_ITEMCHANGED);
}

void ListView::DeselectAllBut(int keep)
{
    if (!m_ownerData) {
        for (int row = 0; row < Count(); ++row)
            if (row != keep && (State(row) & LVIS_SELECTED)) SetState(row, 0, LVIS_SELECTED);
        return;
    }
    int others[2] = {-1, -1};
    int found = 0;
    for (int row = m_selected.Next(0); row >= 0 && found < 2; row = m_selected.Next(row + 1))
        if (row != keep) others[found++] = row;
    if (found == 0) return;
    if (found == 1) {
        SetState(others[0], 0, LVIS_SELECTED);  // a single row is told as itself
        return;
    }
    // Several rows at once: one notification for all of them, as for a change of all rows.
    const bool kept = m_selected.Contains(keep);
    m_selected.Clear();
    if (kept) m_selected.Add(keep, keep);
    Redraw();
    NotifyItemChanged(-1, LVIS_SELECTED, 0);
}

void ListView::SelectRange(int from, int to, bool keepOthers)
{
    const int first = std::max(0, std::min(from, to)), last = std::min(Count() - 1, std::max(from, to));
    if (first > last) return;
    if (!m_ownerData) {
        for (int row = 0; row < Count(); ++row) {
            if (row >= first && row <= last) SetState(row, LVIS_SELECTED, LVIS_SELECTED);
            else if (!keepOthers) SetState(row, 0, LVIS_SELECTED);
        }
        return;
    }
    if (first == last) {
        if (!keepOthers) DeselectAllBut(first);
        if (ValidRow(first)) SetState(first, LVIS_SELECTED, LVIS_SELECTED);
        return;
    }
    // An owner-data list tells a range as one change (LVN_ODSTATECHANGED), the loss of the
    // selection outside it as a change of all rows.
    if (!keepOthers && (m_selected.Previous(first) >= 0 || m_selected.Next(last + 1) >= 0)) {
        m_selected.Clear();
        NotifyItemChanged(-1, LVIS_SELECTED, 0);
    }
    const long long before = m_selected.Count();
    m_selected.Add(first, last);
    if (m_selected.Count() == before) return;
    Redraw();
    NMLVODSTATECHANGE change;
    change.iFrom = first;
    change.iTo = last;
    change.uNewState = LVIS_SELECTED;
    change.uOldState = 0;
    Notify(change.hdr, LVN_ODSTATECHANGED);
}

void ListView::SetStateOfAll(UINT state, UINT mask)
{
    // No item takes the focus, and a single-selection list no selection, from a change of all.
    if (state & mask & LVIS_FOCUSED) mask &= ~LVIS_FOCUSED;
    if ((state & mask & LVIS_SELECTED) && SingleSelection()) mask &= ~LVIS_SELECTED;
    if (!m_ownerData) {
        for (int row = 0; row < Count(); ++row) SetState(row, state, mask);
        return;
    }
    // An owner-data list changes its rows at once and tells of it once (item -1); a state that
    // only single rows take (the focus, a mark) can be taken from all, not given to all.
    if ((mask & LVIS_FOCUSED) && ValidRow(m_focus)) SetState(m_focus, 0, LVIS_FOCUSED);
    bool changed = false;
    if (mask & LVIS_SELECTED) {
        if (state & LVIS_SELECTED) {
            changed = m_selected.Count() != Count();
            if (Count() > 0) m_selected.Add(0, Count() - 1);
        } else {
            changed = !m_selected.Empty();
            m_selected.Clear();
        }
    }
    const UINT clearedMarks = mask & kMarkStates & ~state;
    for (auto it = m_marks.begin(); clearedMarks && it != m_marks.end();) {
        changed = changed || (it->second & clearedMarks);
        it->second &= ~clearedMarks;
        it = it->second ? std::next(it) : m_marks.erase(it);
    }
    if (!changed) return;
    Redraw();
    const UINT told = mask & (LVIS_SELECTED | kMarkStates);
    NotifyItemChanged(-1, ~state & told, state & told);
}

int ListView::SelectedCount() const
{
    if (m_ownerData) return static_cast<int>(m_selected.Count());
    int selected = 0;
    for (const ListRow& row : m_rows)
        if (row.state & LVIS_SELECTED) ++selected;
    return selected;
}

int ListView::NextWithState(int start, UINT states, bool above) const
{
    auto matches = [&](int row) { return (State(row) & states) == states; };
    if (m_ownerData && states != 0) {
        // Only the focused row, the selected rows and the marked rows have states here.
        if (states & LVIS_FOCUSED) {
            if (!ValidRow(m_focus) || !matches(m_focus)) return -1;
            return (above ? m_focus < start : m_focus > start) ? m_focus : -1;
        }
        if (states & LVIS_SELECTED) {
            int row = above ? m_selected.Previous(std::min(start, Count())) : m_selected.Next(std::max(start + 1, 0));
            while (row >= 0 && row < Count()) {
                if (matches(row)) return row;
                row = above ? m_selected.Previous(row) : m_selected.Next(row + 1);
            }
            return -1;
        }
        if (above) {
            for (auto it = m_marks.lower_bound(std::min(start, Count())); it != m_marks.begin();)
                if (matches((--it)->first)) return it->first;
            return -1;
        }
        for (auto it = m_marks.upper_bound(std::max(start, -1)); it != m_marks.end() && it->first < Count(); ++it)
            if (matches(it->first)) return it->first;
        return -1;
    }
    if (above) {
        for (int row = std::min(start, Count()) - 1; row >= 0; --row)
            if (matches(row)) return row;
        return -1;
    }
    for (int row = std::max(start + 1, 0); row < Count(); ++row)
        if (matches(row)) return row;
    return -1;
}

// ---- the count of an owner-data list ----------------------------------------------------------------

bool ListView::SetItemCount(int count, LPARAM flags)
{
    if (count < 0) return false;
    if (!m_ownerData) return true;  // a list of its own rows takes the count as a hint
    if (count > kMaxOwnerDataRows) return false;
    const int before = m_itemCount;
    m_itemCount = count;
    m_selected.Truncate(count);
    m_marks.erase(m_marks.lower_bound(count), m_marks.end());
    if (m_focus >= count) m_focus = -1;
    if (m_selectionMark >= count) m_selectionMark = -1;
    std::erase_if(m_selectionRepaints, [count](int row) { return row >= count; });
    const int top = m_top;
    UpdateScrollBars();
    // Rows before the first that came or went stay as they were painted.
    if ((flags & LVSICF_NOINVALIDATEALL) && m_top == top) InvalidateFrom(std::min(before, count));
    else Redraw();
    return true;
}

// ---- sorting -----------------------------------------------------------------------------------------

bool ListView::SortItems(PFNLVCOMPARE compare, LPARAM value)
{
    if (m_ownerData || !compare) return false;
    const int count = Count();
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // The rows stay where they are while the comparison reads them: it gets their indexes
    // from before the sort, which the sort keeps stable.
    StableSort(order, [&](int a, int b) { return compare(a, b, value) < 0; });
    if (Count() != count) return false;  // the comparison changed the rows
    std::vector<ListRow> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> place(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        sorted.push_back(std::move(m_rows[static_cast<size_t>(order[static_cast<size_t>(i)])]));
        place[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
    }
    m_rows = std::move(sorted);
    auto follow = [&](int& row) {
        if (ValidRow(row)) row = place[static_cast<size_t>(row)];
    };
    follow(m_focus);
    follow(m_selectionMark);
    Redraw();
    return true;
}

} // namespace platform::gui
