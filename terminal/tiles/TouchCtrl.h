#pragma once
// The touch tiles: the one control of the terminal page, an owner-drawn button over the whole
// page that paints the terminal picture, the page's notice at the top, up to eight device tiles
// (one per relay channel) and a cancel tile. It knows nothing of members, fees or relays: the
// page writes the tile records, the notice and the text colour, loads the picture, and redraws;
// every click reaches the page as the button's BN_CLICKED, and the pressed index says what was
// pressed: a device tile that is enabled and selectable (0 to 7), the cancel tile (8) or
// nothing (-1, also for a press that was released on another tile).
//
// Painting goes straight into the control's pixels. The background (the picture scaled to cover
// the control) is kept between paints only where the last paint drew over it: under the tiles and
// the notice as they stand, three bytes a pixel. A paint that finds the control's pixels as the
// last paint left them (Redraw's, a press's, a change of the focus, a dialog above the page:
// platform::gui::PaintFindsWindowPixels) puts the background back from those pieces, after which
// the control shows the background everywhere, so that a place drawn over for the first time
// (a tile shown, a longer notice) is kept from the control's own pixels; pieces no tile or notice
// stands on any more go. Any other paint (the first, a new size or picture, a window of the page
// drew over the control) needs the whole background, made for that paint alone: the decoded
// picture itself when it has the control's size, else the picture scaled to cover the control,
// straight into its pixels when the paint reaches all of them, else into a client-sized bitmap;
// the picture is read again from its file for the next such paint. Where Redraw sees such a paint
// coming (the page hidden, a window of the page over the tiles), the picture prefetch makes the
// covering picture for the client size ahead on its own thread, and the paint only copies it.
// What a paint needed no longer is freed on the prefetch's thread. The fonts and fitted sizes are
// remembered. UI thread.
#include <array>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/gui/CBitmapDC.h"
#include "foundation/gui/CXFont.h"
#include "platform/CString.h"
#include "platform/gui/controls/CButton.h"
#include "terminal/tiles/PackedPixels.h"
#include "terminal/tiles/TileLayout.h"
#include "terminal/tiles/TranslucentFill.h"
#include "ui/theme/CNewImage.h"

struct TouchTile {
    COLORREF color = 0x282828;
    RECT rect{};             // where the tile was last laid out, in client coordinates
    bool enabled = false;    // drawn and hit
    bool selectable = true;  // can be pressed; drawn solid
    CString text;            // "name\nstatus"
    bool on = false;         // the channel is switched on: the bar in the on colour
    int progress = 0;        // 0 no bar; 1 to 1000 the filled share of the bar, per mille
};

class TouchCtrl : public CButton {
public:
    static constexpr int CANCEL_TILE = TOUCH_DEVICE_TILES;
    static constexpr int NO_TILE = -1;

    TouchCtrl();
    ~TouchCtrl() override;

    // 0 to 7 the device tiles (index = relay channel), CANCEL_TILE the cancel tile; the page
    // writes enabled, selectable, text, on and progress, then redraws.
    TouchTile& GetTile(int index) { return index == CANCEL_TILE ? m_cancel : m_tiles[static_cast<size_t>(index)]; }
    const TouchTile& GetTile(int index) const
    {
        return index == CANCEL_TILE ? m_cancel : m_tiles[static_cast<size_t>(index)];
    }

    void SetBigText(const CString& text) { m_bigText = text; }
    const CString& GetBigText() const { return m_bigText; }
    // The notice, the labels of tiles that are not selectable and the outlines.
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }

    // Releases the picture held, then loads the file; only a picture that loads is drawn, so a
    // failed load leaves the plain background (as does a file that cannot be read again later).
    bool LoadPicture(LPCSTR path);
    void ReleasePicture();
    bool HasPicture() const { return m_pictureSize.cx != 0 && m_pictureSize.cy != 0; }

    // Paints the control again now, after the page changed its tiles or its notice; nothing when
    // the control shows all of it already as it stands (the page refreshes every second).
    void Redraw();

    // The tile under the last button-down; NO_TILE when none, or released on another tile.
    int GetPressedIndex() const { return m_pressed; }
    // The tile drawn in its pressed look while the button is down.
    int GetHotIndex() const { return m_hot; }

    // The enabled, selectable tile at the point (client coordinates): the cancel tile first,
    // then the device tiles in index order; NO_TILE.
    int HitTest(POINT point) const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The tile under a button-down becomes the pressed and the hot one.
    void Press(POINT point);
    // Puts the background back wherever the coming paint needs it: all of it after a change of
    // size or picture or for a paint not asked for by Redraw, else only where the last paint drew
    // over it; from the kept rectangles where they hold it, else from the whole background, which
    // then cuts the rectangles to keep anew.
    // pixelsKept: the control shows what the last paint drew (clip: where this paint reaches, in
    // client coordinates).
    // reachesAll: the paint reaches every pixel of the control.
    void PrepareFrame(CDC& target, int width, int height, const std::vector<RECT>& keep, bool pixelsKept,
                      const RECT& clip, bool reachesAll);
    // The whole background for the client size, for the paint under way: None (no picture, or
    // its file no longer loads), drawn into the target already (InTarget, only when intoTarget
    // allows it) or held for CopyWhole (the picture covering the control as it is, or m_whole).
    enum class WholeBackground { None, InTarget, Held };
    WholeBackground MakeWholeBackground(CDC& target, int width, int height, bool intoTarget);
    // The next paint needs the whole background and no decoded picture is held for it: the page
    // is hidden, or a window of the page stands above the tiles.
    bool WholeBackgroundComing() const;
    // Has the picture prefetch decode the picture and scale it to the client size meanwhile.
    void PrepareWholeBackground();
    // The whole background's rectangle from (client coordinates) to the point of dc.
    void CopyWhole(CDC& dc, POINT to, const RECT& from);
    // From the kept rectangle that holds all of rect; false when none does.
    bool RestoreKept(CDC& dc, const RECT& rect);
    bool Kept(const RECT& rect) const;  // a kept rectangle holds all of it
    // After the background went back where the last paint drew (restored; drawnBefore is what
    // that paint drew): keeps the places in wanted that no piece holds yet from the control's
    // pixels, which show the background there now, and drops the pieces no place needs; false
    // when the pixels cannot tell (a paint of a part, an old drawing left under a solid tile).
    bool TakeFromPixels(CDC& target, const std::vector<RECT>& wanted, const RECT& client, const RECT& clip,
                        const std::vector<RECT>& drawnBefore, const std::vector<RECT>& restored);
    void DrawTile(CDC& dc, const TouchTile& tile, bool pressed, int barHeight);
    // The notice's box: from tile 0's left edge (at least the left margin) to the cancel tile or
    // the right margin. Where that leaves less than a third of the width above the tiles (one
    // column, the cancel tile above it), the notice takes two thirds and the cancel tile the rest.
    RECT NoticeBox(const RECT& client);
    // The notice's size and height for the box, fitted once per text and room.
    void FitNotice(CDC& dc, const RECT& client, const RECT& box);
    // Where the notice draws over the picture.
    RECT NoticeDrawn(const RECT& box) const;
    void DrawBigText(CDC& dc, const RECT& box);
    // The default face at a size in tenths of a point, made once per language.
    CXFont& FontOfSize(CDC& dc, int size);
    // The font of the largest size from start down to minimum, in steps of 10, at which the
    // line fits the box; height, when given, gets the line's height in it (0 for an empty line).
    CXFont& FitLine(CDC& dc, const CString& line, int start, int minimum, SIZE box, int* height = nullptr);

    std::array<TouchTile, TOUCH_DEVICE_TILES> m_tiles;
    TouchTile m_cancel;
    COLORREF m_waitingColor = 0x5050F0;
    COLORREF m_onColor = 0x50DC82;
    COLORREF m_backgroundColor = 0x3C3C3C;
    COLORREF m_textColor = 0xFFFFFF;
    CString m_bigText;
    int m_bigTextSize = 360;  // tenths of a point; the notice tries this + 10 first
    TileMargins m_margins;
    int m_pressed = NO_TILE;
    int m_hot = NO_TILE;
    CNewImage m_picture;  // decoded; held only from its load to the next paint that needs all of it
    bool m_aheadStarted = false;   // the picture prefetch is making the covering picture for a paint
    bool m_handedOff = false;      // pictures went to the prefetch's threads: the control's end waits for them
    CString m_picturePath;
    SIZE m_pictureSize{0, 0};

    // The background where paints draw over it, for the client size it was cut for.
    struct KeptBackground {
        RECT rect{};
        PackedPixels pixels;
    };
    std::list<KeptBackground> m_kept;
    PackedPixels::Scratch m_scratch;  // for taking and putting back pieces, during one paint
    CBitmapDC m_whole;  // the scaled picture, during a paint that needs all of the background
    SIZE m_paintedSize{0, 0};
    bool m_frameValid = false;       // the control shows the background but where m_drawnOver names
    std::vector<RECT> m_drawnOver;  // where the last paint drew over the background
    // What the last paint of the whole control showed; valid false after a paint of a part.
    struct ShownState {
        bool valid = false;
        std::array<TouchTile, TOUCH_DEVICE_TILES> tiles;
        TouchTile cancel;
        CString bigText;
        COLORREF textColor = 0;
        int hot = NO_TILE;
        int language = -1;
        SIZE size{0, 0};
    } m_shown;
    bool ShowsCurrentState() const;
    std::map<int, CXFont> m_fonts;
    int m_fontsLanguage = -1;
    // Fitted lines: (line, start size, box width, box height) to (size, line height); the
    // status lines change every second, so the memo is emptied when it grows. The line is a
    // std::string: a tuple would compare CStrings by their converted pointers.
    std::map<std::tuple<std::string, int, int, int>, std::pair<int, int>> m_fitted;
    TranslucentFill m_translucent;
    // The notice's size, kept while its text and its room stay.
    struct FittedNotice {
        CString text;
        SIZE room{-1, -1};
        int size = 0;
        int height = 0;  // of the wrapped lines at that size
        int width = 0;   // of the widest of them
    } m_noticeFit;
};
