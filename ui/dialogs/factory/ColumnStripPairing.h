#pragma once
// Which list view a column strip ("<colwnd>", "<colwnd2>" items) belongs to, during one walk of
// the control factory. A strip goes to the list waiting for one (an owner-data list before any
// other), else it waits for the next list made; a list made while no strip waits waits itself,
// in place of an earlier list of its kind. Once a "<colwnd2>" was seen, no strip of the walk is
// aligned to its list any more.
#include <optional>

#include "platform/gui/WinHandles.h"

class ColumnStripPairing {
public:
    struct Pair {
        HWND strip;
        HWND list;
        bool align;  // move the strip to the list's columns
    };

    // A strip; the pair when a list was waiting for it.
    std::optional<Pair> AddStrip(HWND strip, bool noAlign);
    // A list view; the pair when a strip was waiting for it.
    std::optional<Pair> AddList(HWND list, bool ownerData);

private:
    HWND m_ownerDataList = nullptr;
    HWND m_otherList = nullptr;
    HWND m_pendingStrip = nullptr;
    bool m_align = true;
};

// Joins a pair: a framework list (CNewListCtrl2 and the lists on it) takes the strip (a
// CColumnWnd) as its column window, and the strip moves under its list while the pair aligns.
void JoinColumnStrip(const ColumnStripPairing::Pair& pair);
