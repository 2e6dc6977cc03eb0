// The picture control beyond its edge cases: where the alignment flags and the maximum zoom
// put a picture, files that cannot be read, the photo border on a white and a dark ground, and
// the corner marker's size from 16 to 32 pixels, against small expected images.
#include <fstream>

#include "tests/ui/controls/CheckControlsFixture.h"
#include "ui/controls/CImageControl.h"

namespace {

constexpr UINT kId = 1038;
constexpr COLORREF kGreen = 0x30A050;
constexpr COLORREF kMarker = 0x2020E0;
constexpr COLORREF kDark = 0x202020;

// Two kinds of check are built on this fixture: Rows spells a tiny control as letters for an exact
// comparison, and Bounds finds one colour's extent where the picture is too large to write out.
class CImageControlTest : public uitest::CheckControlsTest {
protected:
    // A control of the size with the picture loaded and painted.
    void Show(int width, int height, const std::string& path)
    {
        // Settings such as m_framed or m_markerColor are given to the picture before Show is
        // called, because the Pump below paints it with whatever they hold then. RECT's right and
        // bottom are exclusive, so this control is exactly width by height.
        Attach(picture, kId, RECT{10, 10, 10 + width, 10 + height});
        EXPECT_TRUE(picture.LoadImage(path.c_str()));
        host.Pump();
    }
    std::vector<std::string> Rows(int width, int height) const
    {
        return PixelRows(picture, RECT{0, 0, width, height},
                         {{kGreen, 'g'}, {0xFFFFFF, 'w'}, {0x808080, 'f'}, {kMarker, 'm'}, {kDark, '.'}});
    }
    // The bounds of the control's pixels of the colour; (width, height, 0, 0) for none.
    static RECT Bounds(const CWnd& control, COLORREF color, int width, int height)
    {
        // The rectangle starts inside out, so the first matching pixel sets all four sides. One
        // pixel at (3, 4) in a 60 x 40 control gives {3, 4, 4, 5}: right and bottom lie one past
        // the last match.
        RECT r{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Pixel(control, x, y) == color) {
                    // LONG is named because r.left is a LONG and x an int; std::min cannot deduce
                    // one type from the two.
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }

    // The settings stay on this object for the whole test. A test that shows it twice destroys its
    // window in between, so that Attach starts without one.
    CImageControl picture;
};

// The expected rectangle is in client coordinates. Right and bottom alignment keep 3 px free: 200
// - 3 - 100 = 97 and 300 - 3 - 50 = 247. A 400 x 300 picture is halved to 200 x 150, where 200 - 3
// - 200 would be -3 and is held at 0.
struct PlaceCase {
    const char* name;
    int width, height;
    UINT align;
    // In percent, and it is all or nothing: a 100 px picture needs 200 % to fill the width of 200.
    // With 300 it is drawn at 200 x 100, with 150 it keeps its own size instead of growing part of
    // the way.
    int maxZoom;
    RECT expected;
};

// In a control of 200 x 300.
const PlaceCase kPlaces[] = {
    {"left and top without flags", 100, 50, 0, 100, {0, 0, 100, 50}},
    {"right and bottom 3 px in", 100, 50, IMAGE_ALIGN_RIGHT | IMAGE_ALIGN_BOTTOM, 100, {97, 247, 197, 297}},
    {"a full-width picture aligned right stays at 0", 400, 300, IMAGE_ALIGN_RIGHT | IMAGE_ALIGN_BOTTOM, 100,
     {0, 147, 200, 297}},
    {"a tall picture shrinks to the height", 100, 600, IMAGE_ALIGN_HCENTER | IMAGE_ALIGN_VCENTER, 100,
     {75, 0, 125, 300}},
    {"a zoom of 300 % enlarges to the width", 100, 50, IMAGE_ALIGN_HCENTER | IMAGE_ALIGN_VCENTER, 300,
     {0, 100, 200, 200}},
    {"a zoom of 150 % is below the needed 200 %", 100, 50, 0, 150, {0, 0, 100, 50}},
};

TEST_F(CImageControlTest, AlignmentAndZoomPlaceThePicture)
{
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.name);
        // A new control for each case, so no alignment, zoom or drawn rectangle carries over from
        // the one before.
        CImageControl control;
        control.m_align = c.align;
        control.m_maxZoom = c.maxZoom;
        Attach(control, kId, RECT{10, 10, 210, 310});
        ASSERT_TRUE(control.LoadImage(WritePicture("place.png", c.width, c.height, kGreen).c_str()));
        host.Pump();
        // The drawn rectangle is compared after the Pump, once the control has painted.
        EXPECT_EQ(control.m_drawn, CRect(c.expected));
        // The two probes lie one pixel inside opposite corners. As right and bottom are exclusive,
        // the last pixel is at -1 and the probe at -2: {97, 247, 197, 297} is read at (98, 248)
        // and (195, 295).
        EXPECT_EQ(Pixel(control, c.expected.left + 1, c.expected.top + 1), kGreen);
        EXPECT_EQ(Pixel(control, c.expected.right - 2, c.expected.bottom - 2), kGreen);
        control.DestroyWindow();
    }
}

TEST_F(CImageControlTest, AFileThatCannotBeReadLeavesOnlyTheBackground)
{
    const std::string good = WritePicture("good.png", 40, 30, kGreen);
    const std::string broken = folder / "broken.jpg";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before LoadImage opens it. Unlike the missing file it can be opened, and the
    // failure comes from its content.
    std::ofstream(broken, std::ios::binary) << "\xFF\xD8\xFF\xE0 not really a picture";
    for (const std::string& path : {folder / "missing.jpg", broken}) {
        SCOPED_TRACE(path);
        // The good picture is shown again for each path, so there is something the failed load has
        // to take away.
        Show(60, 40, good);
        // A rectangle that is not empty is planted here; finding it empty later proves that it was
        // reset and not merely left alone.
        picture.m_drawn.SetRect(1, 2, 3, 4);
        EXPECT_FALSE(picture.LoadImage(path.c_str()));
        host.Pump();
        EXPECT_TRUE(picture.m_drawn.IsRectEmpty());
        // Bounds returns its untouched start values when no pixel matches, which is what this
        // compares with.
        EXPECT_EQ(CRect(Bounds(picture, kGreen, 60, 40)), CRect(60, 40, 0, 0)) << "the earlier picture is gone";
        EXPECT_EQ(Pixel(picture, 30, 20), 0xFFFFFFu);
        picture.DestroyWindow();
    }
}

TEST_F(CImageControlTest, APhotoBorderOnWhiteHasAThinFrameLine)
{
    // The border takes 4 px on each side, one of frame line and three of white, which leaves 12 -
    // 8 = 4 by 10 - 8 = 2 pixels for the picture.
    picture.m_framed = TRUE;
    picture.m_frameColor = 0x808080;
    Show(12, 10, WritePicture("photo.png", 12, 10, kGreen));
    const std::vector<std::string> expected = {
        "ffffffffffff",
        "fwwwwwwwwwwf",
        "fwwwwwwwwwwf",
        "fwwwwwwwwwwf",
        "fwwwggggwwwf",
        "fwwwggggwwwf",
        "fwwwwwwwwwwf",
        "fwwwwwwwwwwf",
        "fwwwwwwwwwwf",
        "ffffffffffff",
    };
    EXPECT_EQ(Rows(12, 10), expected);
}

TEST_F(CImageControlTest, APhotoBorderOnADarkGroundIsWhiteAlone)
{
    picture.m_framed = TRUE;
    picture.m_background = kDark;
    // The frame colour is set here too, yet no 'f' occurs in the expected rows: on the dark ground
    // the line is left out, and the border is 3 px wide with a picture of 6 x 4.
    picture.m_frameColor = 0x808080;
    Show(12, 10, WritePicture("photo.png", 12, 10, kGreen));
    const std::vector<std::string> expected = {
        "wwwwwwwwwwww",
        "wwwwwwwwwwww",
        "wwwwwwwwwwww",
        "wwwggggggwww",
        "wwwggggggwww",
        "wwwggggggwww",
        "wwwggggggwww",
        "wwwwwwwwwwww",
        "wwwwwwwwwwww",
        "wwwwwwwwwwww",
    };
    EXPECT_EQ(Rows(12, 10), expected);
}

TEST_F(CImageControlTest, TheMarkerOfASmallPictureIsRaisedTo16)
{
    // A quarter of the height would be 5 px; the white line runs along the top and right edges.
    picture.m_markerColor = kMarker;
    // The square is {0, 4, 16, 20}. Its white lines are 3 px wide and centred on the edges, so
    // they cover rows 3 to 5 and columns 15 to 17 and leave the marker colour from row 6 and up to
    // column 14.
    Show(24, 20, WritePicture("small.png", 24, 20, kGreen));
    const std::vector<std::string> expected = {
        "gggggggggggggggggggggggg",
        "gggggggggggggggggggggggg",
        "gggggggggggggggggggggggg",
        "wwwwwwwwwwwwwwwwwwgggggg",
        "wwwwwwwwwwwwwwwwwwgggggg",
        "wwwwwwwwwwwwwwwwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
        "mmmmmmmmmmmmmmmwwwgggggg",
    };
    EXPECT_EQ(Rows(24, 20), expected);
}

struct MarkerCase {
    const char* name;
    int width, height;
    BOOL framed;
    RECT square;  // the marker's side t: min(height / 4, width / 3) within 16 .. 32
};

// The square sits in the bottom left corner. For 120 x 96 the side is min(24, 40) = 24 and the top
// 96 - 24 = 72; for 200 x 200 it is min(50, 66) = 50, lowered to 32. A frame shifts the square one
// pixel right and up.
const MarkerCase kMarkers[] = {
    {"a quarter of the height, 24", 120, 96, FALSE, {0, 72, 24, 96}},
    {"a third of the width, 20", 60, 120, FALSE, {0, 100, 20, 120}},
    {"lowered to 32", 200, 200, FALSE, {0, 168, 32, 200}},
    {"framed: inside the frame line", 120, 96, TRUE, {1, 71, 25, 95}},
};

TEST_F(CImageControlTest, TheMarkerSideFollowsThePictureWithin16And32)
{
    for (const MarkerCase& c : kMarkers) {
        SCOPED_TRACE(c.name);
        CImageControl control;
        control.m_markerColor = kMarker;
        control.m_framed = c.framed;
        Attach(control, kId, RECT{10, 10, 10 + c.width, 10 + c.height});
        ASSERT_TRUE(control.LoadImage(WritePicture("marker.png", c.width, c.height, kGreen).c_str()));
        host.Pump();
        // The white lines over its edges: 3 px at the top and right unframed, all round framed.
        const RECT& s = c.square;
        // The part of the square the lines leave visible: {0, 72, 24, 96} becomes {0, 74, 23, 96}
        // without a frame, and {1, 71, 25, 95} becomes {4, 74, 22, 92} with one.
        const RECT inked = c.framed ? RECT{s.left + 3, s.top + 3, s.right - 3, s.bottom - 3}
                                    : RECT{s.left, s.top + 2, s.right - 1, s.bottom};
        EXPECT_EQ(CRect(Bounds(control, kMarker, c.width, c.height)), CRect(inked));
        // The white line reaches one pixel past the square's right edge, so 3 px further is clear
        // of it.
        EXPECT_EQ(Pixel(control, s.right + 3, s.top + 3), kGreen) << "the picture beside the marker";
        control.DestroyWindow();
    }
}

} // namespace
