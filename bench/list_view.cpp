// A full-HD report list of 100,000 owner-data rows in six columns with grid lines and one
// selected row: painted again as it stands, and scrolled by a page. Ours: the list view in the
// off-screen host asking its owner for the cells on screen (LVN_GETDISPINFOA), measured from
// the invalidation or the scroll request through painting, composing and presenting. Peer: plain
// cairo and pango drawing the same visible cells, captions, lines and scroll bar into an image
// and copying it to a screen image (bench/README.md says what each side does).
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "bench/PeerLayouts.h"
#include "bench/PeerScreen.h"
#include "bench/RatioReporter.h"
#include "platform/CodePage.h"
#include "platform/gui/controls/CListCtrl.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/host/OffscreenHost.h"
#include "platform/gui/window/CWnd.h"

namespace {

// Compares repainting and paging a large report list with drawing the same picture directly.
// OurList builds the real control, whose owner supplies cell texts on request, and reads back its
// row height, header height and page size. PeerList copies those three numbers and draws an equal
// layout from the same CellText, keeping shaped texts from one frame to the next in PeerTexts.
// Setup lies outside the timed loops, so these cover only the frames. The two scroll loops use the
// same rule for returning to the top, which keeps their pages comparable.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRows = 100000;
constexpr int kSelectedRow = 7;
constexpr int kColumns = 6;
// The widths add up to 1900, which leaves 20 pixels at the right where the scroll bar goes.
constexpr int kColumnWidths[kColumns] = {300, 200, 360, 300, 400, 340};
constexpr int kColumnFormats[kColumns] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_LEFT, LVCFMT_RIGHT};
const char* const kCaptions[kColumns] = {"Kunde", "Nummer", "Stra\xDF" "e", "Letzter Besuch", "Ger\xE4t", "Guthaben"};
constexpr int kTextPad = 6;  // left and right of a cell's text, as the list draws it

// The owner's cells, the same for both sides.
void CellText(int row, int column, char* out, size_t size)
{
    switch (column) {
    case 0: std::snprintf(out, size, "Kunde %05d M\xFCller", row); break;
    case 1: std::snprintf(out, size, "%d", 400000 + row * 7); break;
    case 2: std::snprintf(out, size, "Sonnenstra\xDF" "e %d", row % 180 + 1); break;
    case 3: std::snprintf(out, size, "%02d.%02d.2026 %02d:%02d", row % 28 + 1, row % 12 + 1, row % 24, row % 60); break;
    // Byte \x96 is a dash in Windows-1252 but a control character in Latin-1, so the peer has to
    // convert with the Western code page.
    case 4: std::snprintf(out, size, "Sonnenbank %d \x96 Kabine %d", row % 8 + 1, row % 3 + 1); break;
    default: std::snprintf(out, size, "%d,%02d EUR", row % 90, row % 100); break;
    }
}

// ---- ours ----------------------------------------------------------------------------------------

class ListOwner : public CWnd {
public:
    CListCtrl list;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // The cast comes before the code is checked, but only hdr, which begins every notification
        // structure, is read until the code is known to match.
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
        if (info->hdr.code != LVN_GETDISPINFOA) return CWnd::OnNotify(wParam, lParam, result);
        // The text goes straight into the buffer the list supplied. snprintf cuts it to cchTextMax
        // and terminates it, which needs room for at least one byte.
        if ((info->item.mask & LVIF_TEXT) && info->item.cchTextMax > 0)
            CellText(info->item.iItem, info->item.iSubItem, info->item.pszText, static_cast<size_t>(info->item.cchTextMax));
        *result = 0;
        return TRUE;
    }
};

// Members are destroyed in reverse order, so the host, declared first, outlasts the owner, the
// list and the font.
struct OurList {
    platform::gui::OffscreenHost host{SIZE{kWidth, kHeight}};
    ListOwner owner;
    CFont font;
    int rowHeight = 0, headerHeight = 0, page = 0;

    OurList()
    {
        owner.CreateEx(0, nullptr, "list", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
        owner.list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, RECT{0, 0, kWidth, kHeight},
                          &owner, 1);
        // The size is in tenths of a point: 90 is 9 points, or 12 pixels at 96 DPI, the size
        // PeerTexts sets.
        font.CreatePointFont(90, "Arial");
        owner.list.SetFont(&font);
        owner.list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        for (int i = 0; i < kColumns; ++i) owner.list.InsertColumn(i, kCaptions[i], kColumnFormats[i], kColumnWidths[i]);
        // With LVS_OWNERDATA the list is told only how many rows there are and asks the owner for
        // their texts when it paints.
        owner.list.SetItemCountEx(kRows, 0);
        owner.list.SetItemState(kSelectedRow, LVIS_SELECTED, LVIS_SELECTED);
        // Pending messages are handled before the measuring below, which also keeps the first
        // paint out of the timed loops.
        host.Pump();
        RECT row{};
        owner.list.GetItemRect(0, &row, LVIR_BOUNDS);
        rowHeight = row.bottom - row.top;
        // Row 0 is at the top of the unscrolled list, so its upper edge is the header's height.
        headerHeight = row.top;
        page = owner.list.GetCountPerPage();
    }
    // Destroying the owner takes the child list with it, while the font and the host still exist.
    ~OurList() { owner.DestroyWindow(); }
};

void OursRepaint(benchmark::State& state)
{
    OurList ours;
    for (auto _ : state) {
        // Invalidate only marks the area, and the painting happens in Pump, so both belong to the
        // measured step.
        ours.owner.list.Invalidate();
        ours.host.Pump();
    }
}

void OursScroll(benchmark::State& state)
{
    OurList ours;
    for (auto _ : state) {
        // Goes back to the top when a full further page would not fit. With a page of 50, row
        // 99900 still moves on to 99950, and from there the list returns to row 0.
        const bool atEnd = ours.owner.list.GetTopIndex() + 2 * ours.page > kRows;
        ours.owner.list.SendMessage(WM_VSCROLL, atEnd ? SB_TOP : SB_PAGEDOWN);
        ours.host.Pump();
    }
}

// ---- peer: cairo and pango ---------------------------------------------------------------------

void SetColour(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void FillRect(cairo_t* cr, double x, double y, double w, double h, COLORREF c)
{
    SetColour(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The layouts of one frame, kept for the next, as the list's text cache keeps what it drew: a
// repainted frame finds all of them, a scrolled one the captions only.
class PeerTexts {
public:
    PeerTexts()
    {
        m_context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        m_font = pango_font_description_from_string("Liberation Sans");
        pango_font_description_set_absolute_size(m_font, 12 * PANGO_SCALE);  // 9 points at 96 DPI
    }
    ~PeerTexts()
    {
        // Each map holds one reference per layout and a layout is in only one map at a time, so
        // nothing is released twice.
        for (auto* frame : {&m_last, &m_now})
            for (auto& [key, layout] : *frame) g_object_unref(layout);
        pango_font_description_free(m_font);
        g_object_unref(m_context);
    }
    void NextFrame()
    {
        // What is still in m_last was not drawn in the frame just finished, so it is released.
        // After the swap m_now holds these stale pointers and must be cleared before the next Draw
        // looks there.
        for (auto& [key, layout] : m_last) g_object_unref(layout);
        m_last.swap(m_now);
        m_now.clear();
    }
    // The text in its box, single line, cut with an ellipsis, in the alignment, vertically centred.
    void Draw(cairo_t* cr, const char* ansi, double left, double top, int width, int height, int format)
    {
        const std::string utf8 = platform::AnsiToUtf8(ansi, platform::kCodePageWestern);
        // Width and alignment are part of the key because they are stored in the layout. Colour
        // and box height are applied at drawing time, so a selected row can share layouts with
        // others.
        const auto key = std::make_tuple(utf8, width, format);
        PangoLayout* layout = nullptr;
        if (auto it = m_now.find(key); it != m_now.end()) {
            layout = it->second;
        } else if (auto last = m_last.find(key); last != m_last.end()) {
            layout = last->second;
            // The layout changes maps together with its reference. Left in m_last, it would be
            // released by NextFrame while m_now still pointed to it.
            m_last.erase(last);
            m_now.emplace(key, layout);
        } else {
            layout = pango_layout_new(m_context);
            pango_layout_set_font_description(layout, m_font);
            pango_layout_set_text(layout, utf8.c_str(), -1);
            pango_layout_set_width(layout, width * PANGO_SCALE);
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            pango_layout_set_alignment(layout, format == LVCFMT_RIGHT    ? PANGO_ALIGN_RIGHT
                                               : format == LVCFMT_CENTER ? PANGO_ALIGN_CENTER
                                                                         : PANGO_ALIGN_LEFT);
            m_now.emplace(key, layout);
        }
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        // The layout aligns its text within the width set on it, so drawing starts at the left
        // edge for all three alignments. Only the height is centred here: a 15 pixel text in a 20
        // pixel row starts 2 pixels down.
        cairo_move_to(cr, left, top + (height - h) / 2);
        PeerShowLayout(cr, layout);
    }

private:
    using Key = std::tuple<std::string, int, int>;
    PangoContext* m_context = nullptr;
    PangoFontDescription* m_font = nullptr;
    std::map<Key, PangoLayout*> m_last, m_now;
};

struct PeerList {
    int rowHeight, headerHeight, page;
    // Each frame is drawn into the first image and then copied to the second, which stands for the
    // screen.
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    PeerTexts texts;

    explicit PeerList(const OurList& geometry)
        : rowHeight(geometry.rowHeight), headerHeight(geometry.headerHeight), page(geometry.page)
    {
    }
    ~PeerList()
    {
        cairo_surface_destroy(screen);
        cairo_surface_destroy(frame);
    }

    // Draws one whole frame with the given row at the top. Later fills cover earlier ones, so the
    // order matters: background, header, rows, grid, then scroll bar.
    void Draw(int top)
    {
        const int bar = GetSystemMetrics(SM_CXVSCROLL);
        const int right = kWidth - bar;
        const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT),
                       line = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_HIGHLIGHT),
                       highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        cairo_t* cr = cairo_create(frame);
        // Without antialiasing the one-pixel lines and the fills keep hard edges.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1);
        FillRect(cr, 0, 0, right, kHeight, window);

        // The header: captions and their dividers.
        int x = 0;
        for (int c = 0; c < kColumns; ++c) {
            SetColour(cr, text);
            texts.Draw(cr, kCaptions[c], x + kTextPad, 0, kColumnWidths[c] - 2 * kTextPad, headerHeight, kColumnFormats[c]);
            FillRect(cr, x + kColumnWidths[c] - 1, 0, 1, headerHeight, line);
            // After the loop x is the right edge of the last column, 1900, and limits the
            // highlight and the grid lines below.
            x += kColumnWidths[c];
        }
        FillRect(cr, 0, headerHeight - 1, right, 1, line);

        // The rows on screen, the selected one in the highlight.
        char cell[128];
        // Rounds up so that a row cut off at the bottom is drawn too. With a 20 pixel header and
        // 17 pixel rows, 1060 / 17 is a little over 62, so 63 rows are drawn.
        const int shown = (kHeight - headerHeight + rowHeight - 1) / rowHeight;
        for (int i = 0; i < shown && top + i < kRows; ++i) {
            const int row = top + i, y = headerHeight + i * rowHeight;
            const bool selected = row == kSelectedRow;
            if (selected) FillRect(cr, 0, y, x, rowHeight, highlight);
            int left = 0;
            for (int c = 0; c < kColumns; ++c) {
                CellText(row, c, cell, sizeof cell);
                // The layouts carry no colour of their own, so the source colour has to be set
                // before the text is drawn.
                SetColour(cr, selected ? highlightText : text);
                texts.Draw(cr, cell, left + kTextPad, y, kColumnWidths[c] - 2 * kTextPad, rowHeight, kColumnFormats[c]);
                left += kColumnWidths[c];
            }
        }
        // The grid over them, below the rows too.
        for (int y = headerHeight + rowHeight - 1; y < kHeight; y += rowHeight) FillRect(cr, 0, y, x, 1, line);
        // Each line takes the last pixel of its column, the first at 299 and the second at 499, in
        // line with the header's dividers.
        for (int c = 0, edge = 0; c < kColumns; ++c) {
            edge += kColumnWidths[c];
            FillRect(cr, edge - 1, headerHeight, 1, kHeight - headerHeight, line);
        }
        // The vertical scroll bar with its thumb.
        FillRect(cr, right, 0, bar, kHeight, GetSysColor(COLOR_SCROLLBAR));
        const double track = kHeight - 2 * bar;
        // The track lies between two square end buttons. With a bar of 17 it is 1046 pixels, so
        // row 50000 puts the thumb at 17 + 523 = 540. A page of 50 rows would make it half a pixel
        // high, hence the minimum of 8.
        FillRect(cr, right, bar + track * top / kRows, bar, std::max(8.0, track * page / kRows), GetSysColor(COLOR_BTNFACE));
        cairo_destroy(cr);
        // Called once per frame, after the last text, because it drops the layouts this frame did
        // not use.
        texts.NextFrame();

        PresentPeerFrame(frame, screen);
    }
};

void PeerRepaint(benchmark::State& state)
{
    // The temporary list lives only until this statement ends. Its three measurements have been
    // copied by then, so no window of ours exists while the peer is timed.
    PeerList peer(OurList{});
    for (auto _ : state) peer.Draw(0);
}

void PeerScroll(benchmark::State& state)
{
    PeerList peer(OurList{});
    int top = 0;
    for (auto _ : state) {
        // The same test as in OursScroll, made before moving, so both sides show the same sequence
        // of pages.
        top = top + 2 * peer.page > kRows ? 0 : top + peer.page;
        peer.Draw(top);
    }
}

// Initialising this constant registers the benchmarks before main starts. Each pair shares its
// name up to the [ours] or [peer] ending.
const int registered = [] {
    benchmark::RegisterBenchmark("list view 1920x1080, 100,000 rows, repaint [ours]", OursRepaint)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list view 1920x1080, 100,000 rows, repaint [peer]", PeerRepaint)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list view 1920x1080, 100,000 rows, page down [ours]", OursScroll)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list view 1920x1080, 100,000 rows, page down [peer]", PeerScroll)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv);
}
