#pragma once
// GroupPanel: one collapsible panel of a group list (CNewGroupList), a child window of the list.
// A header band (24 pixels, the height of a collapsed panel) with the panel's title over its
// entries: texts wrapped to the panel's width, each standing for a command. A click on the header
// sends WM_USER+10 (the panel's slot) to the list, which opens or closes the panel; a click on an
// entry sends WM_USER+11 (slot, entry), which the list relays as the entry's command. Drawn in the
// colours of its group number (GroupColors.h).
//
// The owner makes the panel, fills it and puts it into a slot of the list (CNewGroupList::SetPanel);
// the list never deletes it. The entry heights are measured by MeasureGroupEntries when the
// re-measure flag is set (GroupPanelHeight.h). UI thread.
#include <vector>

#include "platform/Collections.h"
#include "platform/CString.h"
#include "platform/gui/window/CWnd.h"

class GroupPanel : public CWnd {
public:
    static constexpr int kHeaderHeight = 24;
    static constexpr int kEntryLeft = 35;   // entry texts from here to the right edge less kEntryRight
    static constexpr int kEntryRight = 5;
    static constexpr int kEntriesTop = kHeaderHeight + 6;

    // The panel's window as a child of the list.
    BOOL Create(CWnd* list, const RECT& rect, UINT id);
    void AddEntry(const CString& text, UINT command);
    int GetEntryCount() const { return static_cast<int>(m_entryTexts.GetSize()); }
    // The entry under the point (client coordinates) of an open, measured panel; -1 for none.
    int EntryAt(CPoint point) const;

    // ---- what the list and the measuring read and write ----
    CString m_title;
    CStringArray m_entryTexts;
    CUIntArray m_entryCommands;
    std::vector<int> m_entryHeights;  // pixels, by MeasureGroupEntries
    int m_totalHeight = 0;            // of all entries
    CSize m_measureSize;              // the extent of "X" in the panel's font
    BOOL m_recalc = TRUE;             // the entries are to be measured again
    BOOL m_collapsed = FALSE;
    int m_fontSize = 90;              // tenths of a point
    int m_group = 1;                  // colour number, 1 to 7
    int m_slot = -1;                  // in the list, set by CNewGroupList::SetPanel
    COLORREF m_background = 0xFFFFFF; // the list's, around the rounded corners

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Paint(CDC& dc, const CRect& client);

    int m_width = -1;  // a new width wraps the entries anew
};
