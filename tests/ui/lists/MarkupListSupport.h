#pragma once
// What the markup-list tests share: a top-level parent that keeps what the list posts to it and
// answers the rows' height, a list view made inside it and taken over by a framework list, rows
// filled from texts, and the pixels of a row or of the window; for the painting tests a row drawn
// by DrawItem into a picture of the list's client area, beside one the test composes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CXFont.h"
#include "foundation/gui/DrawingHelpers.h"
#include "foundation/gui/ListFontSettings.h"
#include "platform/gui/WinControls.h"
#include "platform/gui/host/Snapshot.h"
#include "platform/gui/window/Input.h"
#include "tests/foundation_gui/BitmapFixtures.h"
#include "tests/ui/controls/ItemPictureSupport.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/lists/CNewListCtrl2.h"

namespace uitest {

// The list fonts and the average character width as the test found them, put back afterwards.
struct SavedListFonts {
    ListFontSetting item = ItemListFont(), ownerData = OwnerDataListFont();
    int average = ListAverageCharWidth();
    ~SavedListFonts()
    {
        ItemListFont() = item;
        OwnerDataListFont() = ownerData;
        ListAverageCharWidth() = average;
    }
};

// A message the list posted to its parent.
struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Posted& p)
{
    return out << "{0x" << std::hex << p.message << std::dec << ", " << static_cast<long long>(p.wParam) << ", "
               << static_cast<long long>(p.lParam) << "}";
}

class MarkupListTest : public UiTest {
protected:
    static constexpr UINT kListId = 1301;
    static constexpr POINT kParentAt{40, 30};

    MarkupListTest()
    {
        parent.CreateTop(RECT{kParentAt.x, kParentAt.y, kParentAt.x + 560, kParentAt.y + 400});
        parent.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message == CNewListCtrl2::kSelectionMessage || message == CNewListCtrl2::kStateMessage ||
                message == WM_COMMAND) {
                posted.push_back(Posted{message, wParam, lParam});
                return true;
            }
            if (message == WM_MEASUREITEM && rowHeight > 0) {
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(rowHeight);
                result = TRUE;
                return true;
            }
            return false;
        };
    }

    // A report list view with the style at the rectangle of the parent, taken over by list.
    void Make(CNewListCtrl2& list, RECT rect, DWORD style = LVS_OWNERDRAWFIXED, DWORD exStyle = 0)
    {
        ::CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, parent.m_hWnd,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(kListId)), nullptr, nullptr);
        ASSERT_TRUE(list.SubclassDlgItem(kListId, &parent));
        if (exStyle) list.SetExtendedStyle(list.GetExtendedStyle() | exStyle);
        host.Pump();
    }

    // count columns of the given width and one row per entry, its cells from column 0 on.
    static void Fill(CNewListCtrl2& list, int width, std::initializer_list<std::vector<const char*>> rows)
    {
        const int columns = rows.size() ? static_cast<int>(rows.begin()->size()) : 1;
        list.SetColumnCount(columns);
        for (int c = 0; c < columns; ++c) list.SetColumnWidth(c, width);
        int row = 0;
        for (const auto& cells : rows) {
            list.InsertItem(row, cells[0]);
            for (size_t c = 1; c < cells.size(); ++c) list.SetItemText(row, static_cast<int>(c), cells[c]);
            ++row;
        }
    }

    static std::vector<CString> Column(const CListCtrl& list, int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.CListCtrl::GetItemText(row, column));
        return texts;
    }

    // A point of the list's client area on the screen.
    static POINT OnScreen(const CWnd& window, int x, int y)
    {
        POINT p{x, y};
        window.ClientToScreen(&p);
        return p;
    }

    // A key pressed with the modifiers held, each message offered to PreTranslateMessage first as
    // the application's loop does.
    void PressKey(UINT key, const std::vector<UINT>& held = {})
    {
        for (UINT modifier : held) Inject(modifier, true);
        Inject(key, true);
        Inject(key, false);
        for (UINT modifier : held) Inject(modifier, false);
    }
    void Inject(UINT key, bool down)
    {
        platform::gui::InjectKey(key, down);
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
            if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }

    std::vector<Posted> Taken()
    {
        host.Pump();
        std::vector<Posted> out;
        out.swap(posted);
        return out;
    }

    guitest::ProbeWnd parent;
    std::vector<Posted> posted;
    int rowHeight = 0;  // the rows' height the parent answers; 0: the list's own
};

// Rows drawn into pictures of the list's client area (width x height) on white.
class RowPictureTest : public MarkupListTest {
protected:
    static constexpr int kListWidth = 300, kListHeight = 160;

    void MakeRowList(CNewListCtrl2& list, DWORD exStyle = 0)
    {
        Make(list, RECT{10, 10, 10 + kListWidth, 10 + kListHeight}, LVS_OWNERDRAWFIXED, exStyle);
        CRect client;
        list.GetClientRect(&client);
        width = client.Width();
        height = client.Height();
    }

    // The row as the list's DrawItem draws it.
    std::vector<COLORREF> DrawnRow(CNewListCtrl2& list, int row, UINT state = 0, UINT action = ODA_DRAWENTIRE)
    {
        return PaintPicture(width, height, [&](CDC& dc) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_LISTVIEW;
            item.CtlID = kListId;
            item.itemID = static_cast<UINT>(row);
            item.itemAction = action;
            item.itemState = state;
            item.hwndItem = list.m_hWnd;
            item.hDC = dc.m_hDC;
            list.GetItemRect(row, &item.rcItem, LVIR_BOUNDS);
            list.DrawItem(&item);
        });
    }
    std::vector<COLORREF> Composed(const std::function<void(CDC&)>& paint) const
    {
        return PaintPicture(width, height, paint);
    }
    // The first difference inside the area, as FirstDifference tells it.
    std::string DifferenceIn(const std::vector<COLORREF>& actual, const std::vector<COLORREF>& expected, const RECT& area) const
    {
        std::vector<COLORREF> a, e;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                a.push_back(actual[static_cast<size_t>(y * width + x)]);
                e.push_back(expected[static_cast<size_t>(y * width + x)]);
            }
        const std::string at = FirstDifference(a, e, area.right - area.left);
        return at.empty() ? at : at + " of the area";
    }
    COLORREF PixelOf(const std::vector<COLORREF>& picture, int x, int y) const
    {
        return picture[static_cast<size_t>(y * width + x)];
    }
    static CRect PartOf(CListCtrl& list, int row, int column, int code)
    {
        CRect r;
        list.GetSubItemRect(row, column, code, r);
        return r;
    }

    int width = 0, height = 0;
};

// The client area's pixels, in client coordinates of a window without a frame.
inline COLORREF ClientPixel(const CWnd& window, int x, int y)
{
    return platform::gui::WindowPixel(window.m_hWnd, x, y);
}

// The ink on the window in part of its client area, over a plain ground.
inline Ink WindowInk(const CWnd& window, const RECT& area, COLORREF ground)
{
    CBitmapDC copy(nullptr, area.right - area.left, area.bottom - area.top);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) copy.SetPixel(x - area.left, y - area.top, ClientPixel(window, x, y));
    Ink ink = InkIn(copy, RECT{0, 0, area.right - area.left, area.bottom - area.top}, ground);
    if (ink.count) ::OffsetRect(&ink.bounds, area.left, area.top);
    return ink;
}

// A cell's text as the lists draw it: the default face at pointSize, bold and struck through as
// asked, on a transparent ground, in one line, cut with an ellipsis.
inline void DrawCellText(CDC& dc, const CString& text, const CRect& area, COLORREF color, int pointSize, bool bold,
                         bool struck)
{
    LOGFONT logFont{};
    GetDefaultLogFont(logFont, pointSize);
    if (bold) logFont.lfWeight = 700;
    if (struck) logFont.lfStrikeOut = TRUE;
    CXFont font;
    font.CreateFontIndirectForLanguage(&logFont);
    const int saved = dc.SaveDC();
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(color);
    CRect place = area;
    dc.DrawText(text, &place, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.RestoreDC(saved);
}

} // namespace uitest
