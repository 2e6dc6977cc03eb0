/*
 * Supplies the vocabulary and the calls for drawing on a device context, with MulDiv as the one
 * function that has its body here. A caller fills a LOG structure or passes plain values to a
 * Create function, puts the handle into a DC with SelectObject, and then calls the line, shape,
 * text or blit functions, which take their pen, brush, font, colours, mapping and clipping from
 * the DC instead of from arguments. Objects follow GDI's order of use: select, draw, select the
 * previous object back, then DeleteObject. The structures carry default member values, so a
 * value-initialized one is not the same as one cleared to zero bytes.
 */
#pragma once
// The device context's Windows-shaped interface: GDI and MSIMG32 constants, structures and
// functions, drawn with cairo and pango. A DC is used by one thread at a time; GDI objects may
// be made on any thread.
//
// Text given to the drawing calls is in the font's character set: Windows-1250 for
// EASTEUROPE_CHARSET, the process's ANSI code page for DEFAULT_CHARSET, else Windows-1252.
// Face names are mapped to the fonts on this system: "Arial" to Liberation Sans, "Segoe UI",
// "Tahoma" and "MS Shell Dlg" to DejaVu Sans (see gdi/text/FontMapping.h).
#include <cstdint>

#include "platform/WinGeometry.h"
#include "platform/WinTypes.h"
#include "platform/gui/WinHandles.h"

using COLOR16 = uint16_t;
using INT = int;

// Computes number * numerator / denominator with one rounding at the end, so scaling does not lose
// the fraction between the two steps. A typical use is a font height from points: 8 points at 96
// pixels per inch is MulDiv(8, 96, 72), where 768 + 36 = 804 and 804 / 72 gives 11, while plain
// integer division would give 10.
inline int MulDiv(int number, int numerator, int denominator)
{
    // A zero divisor gives -1, which is also a legitimate result, as for MulDiv(-1, 1, 1); a
    // caller that must tell them apart has to check the denominator itself.
    if (denominator == 0) return -1;
    // The cast comes before the multiplication so that it runs in 64 bits; the product of two ints
    // can pass the int range well before the division brings it back.
    const long long product = static_cast<long long>(number) * numerator;
    // Rounded half away from zero, as Windows does.
    const long long half = (denominator < 0 ? -denominator : denominator) / 2;
    // The sign is taken out first because integer division truncates toward zero, and adding half
    // works as rounding just for non-negative values. A zero product with a negative denominator
    // counts as negative here, which does no harm: the magnitude is then half / |denominator| = 0,
    // and negating 0 leaves 0.
    const bool negative = (product < 0) != (denominator < 0);
    // MulDiv(-7, 1, 2) arrives with product -7 and half 1: the magnitude is 7 + 1 = 8, the
    // division gives 4, and the sign makes it -4. MulDiv(7, 1, 2) takes the same path to 4, so
    // both signs round alike.
    const long long magnitude = (product < 0 ? -product : product) + half;
    const long long result = magnitude / (denominator < 0 ? -denominator : denominator);
    return static_cast<int>(negative ? -result : result);
}

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// Same value as CLR_INVALID, so a variable that may hold either cannot tell "no colour" from
// "failed". Ordinary RGB colours have a zero top byte and therefore never equal these special
// values.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
// These indexes go to GetStockObject and have gaps at 9 and 15, so they cannot be walked as one
// unbroken range. In GDI, stock objects belong to the system and need no DeleteObject.
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;

// Kind numbers as used by GetObjectType and GetCurrentObject. A memory DC has its own kind,
// OBJ_MEMDC, so a test for "is a DC" has to accept both 3 and 10.
constexpr int OBJ_PEN = 1;
constexpr int OBJ_BRUSH = 2;
constexpr int OBJ_DC = 3;
constexpr int OBJ_FONT = 6;
constexpr int OBJ_BITMAP = 7;
constexpr int OBJ_REGION = 8;
constexpr int OBJ_MEMDC = 10;

// Pens and brushes.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
// A pen style packs several fields into one number, and the masks take them apart. PS_GEOMETRIC |
// PS_JOIN_MITER | PS_ENDCAP_FLAT | PS_DASH is 0x12201: the style mask leaves 1 (dash), the end cap
// mask 0x200 and the join mask 0x2000. PS_SOLID, PS_ENDCAP_ROUND, PS_JOIN_ROUND and PS_COSMETIC
// are 0, so they can be recognized by masking and comparing, not by testing a bit.
constexpr int PS_STYLE_MASK = 0x0F;
constexpr int PS_ENDCAP_ROUND = 0x000;
constexpr int PS_ENDCAP_SQUARE = 0x100;
constexpr int PS_ENDCAP_FLAT = 0x200;
constexpr int PS_ENDCAP_MASK = 0xF00;
constexpr int PS_JOIN_ROUND = 0x0000;
constexpr int PS_JOIN_BEVEL = 0x1000;
constexpr int PS_JOIN_MITER = 0x2000;
constexpr int PS_JOIN_MASK = 0xF000;
constexpr int PS_COSMETIC = 0x00000;
constexpr int PS_GEOMETRIC = 0x10000;
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// DC attributes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// The alignments are not independent bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE
// (24) contains TA_BOTTOM (8). A test such as align & TA_RIGHT is also true for centred text; mask
// with TA_CENTER or TA_BASELINE first and compare the whole field.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
// Each mode is 1 plus a four-bit truth table over pen (1100) and destination (1010). R2_COPYPEN is
// 12 + 1 = 13, R2_XORPEN is 0110 = 6, plus 1 = 7, and R2_NOP keeps the destination, 10 + 1 = 11.
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOP = 11;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;
// In GDI, the modes from MM_LOMETRIC to MM_TWIPS have fixed scales with y growing upward, while
// MM_ISOTROPIC and MM_ANISOTROPIC take their scale from the window and viewport extents. The mode
// therefore has to be set before the extents.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 are the truth table of the operation over pattern 0xF0, source 0xCC and
// destination 0xAA. SRCPAINT is 0xCC | 0xAA = 0xEE, SRCAND is 0xCC & 0xAA = 0x88, and PATINVERT is
// 0xF0 ^ 0xAA = 0x5A. PatBlt has no source DC, so it suits the codes whose table does not depend
// on the source, such as PATCOPY, PATINVERT and DSTINVERT.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// GetDeviceCaps.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int SHADEBLENDCAPS = 120;
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

// DrawText.
constexpr UINT DT_TOP = 0x00000000;
// DT_LEFT and DT_TOP are 0: they are what holds when no other alignment bit is set, and testing
// for them with & never succeeds.
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
// In GDI, DT_VCENTER and DT_BOTTOM take effect together with DT_SINGLELINE; text of several lines
// has to be measured with DT_CALCRECT and placed by the caller.
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
// In GDI, this flag turns bits 8 to 15 of the format into the tab width in characters. Those bits
// are also DT_NOCLIP up to DT_END_ELLIPSIS: a width of 4 is 0x400, the same bit as DT_CALCRECT, so
// the flags in that range cannot be combined with it.
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
// Measures instead of drawing: GDI's DrawText writes the needed size back into the rectangle,
// which is why that parameter is not const.
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

// Fonts.
constexpr int LF_FACESIZE = 32;
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_EXTRALIGHT = 200;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_REGULAR = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_EXTRABOLD = 800;
constexpr LONG FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE TURKISH_CHARSET = 162;
constexpr BYTE BALTIC_CHARSET = 186;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
// Pitch sits in the low bits and the family in the high four, so they are combined with |:
// VARIABLE_PITCH | FF_SWISS is 0x22. Do not carry the low bits over from TEXTMETRIC: there, bit
// 0x01 (TMPF_FIXED_PITCH) means variable pitch, the reverse of FIXED_PITCH.
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;
constexpr BYTE TMPF_FIXED_PITCH = 0x01;  // set for a variable-pitch font (sic, as Windows)
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;

// Regions.
constexpr int RGN_ERROR = 0;
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
// The combine modes reuse the numbers of the region types above: RGN_AND and NULLREGION are both
// 1. CombineRgn takes a mode and returns a type, so its result must be compared with the type
// names.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// DrawEdge.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
constexpr UINT BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
// An edge is one outer and one inner line, each raised or sunken. EDGE_ETCHED is 0x2 | 0x4 = 0x6,
// a sunken outer line around a raised inner one, and EDGE_BUMP (0x9) is its opposite.
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
// In USER32's DrawEdge, this shrinks the caller's rectangle to the area inside the drawn edges,
// ready for the contents; without it the rectangle stays as it was.
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// MSIMG32.
constexpr ULONG GRADIENT_FILL_RECT_H = 0x00000000;
constexpr ULONG GRADIENT_FILL_RECT_V = 0x00000001;
constexpr ULONG GRADIENT_FILL_TRIANGLE = 0x00000002;
constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

// In GDI, the pen width is lopnWidth.x, and y is ignored.
struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth{};
    COLORREF lopnColor = 0;
};

// What lbHatch means depends on lbStyle: an HS_ number for BS_HATCHED and a bitmap handle for
// BS_PATTERN, hence an integer wide enough for a pointer.
struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    uintptr_t lbHatch = 0;
};

// LOGFONT{} and a memset to zero describe different fonts: the initializers give FW_NORMAL and
// DEFAULT_CHARSET, while zero bytes mean FW_DONTCARE and ANSI_CHARSET, which also changes how text
// bytes are decoded.
struct LOGFONT {
    LONG lfHeight = 0;  // < 0: character (em) height in pixels; > 0: cell height
    LONG lfWidth = 0;
    LONG lfEscapement = 0;  // tenths of a degree, counter-clockwise
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
    BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE lfQuality = DEFAULT_QUALITY;
    BYTE lfPitchAndFamily = DEFAULT_PITCH;
    // Room for 31 characters and the terminating zero; a longer name must be cut when it is copied
    // in.
    char lfFaceName[LF_FACESIZE]{};
};
using LOGFONTA = LOGFONT;
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 96;
    LONG tmDigitizedAspectY = 96;
    BYTE tmFirstChar = 0x20;
    BYTE tmLastChar = 0xFF;
    BYTE tmDefaultChar = 0x1F;
    BYTE tmBreakChar = 0x20;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};
using LPTEXTMETRIC = TEXTMETRIC*;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    // The distance in bytes from one row to the next. Walk rows with this value instead of working
    // it out from the width.
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    LPVOID bmBits = nullptr;
};

// Blue comes first in memory, the reverse of COLORREF, where red is the low byte. Pure red is the
// bytes 0, 0, 255, 0 here but 0x000000FF as a COLORREF, so copying one onto the other swaps red
// and blue.
struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct BITMAPINFOHEADER {
    DWORD biSize = sizeof(BITMAPINFOHEADER);
    LONG biWidth = 0;
    LONG biHeight = 0;  // > 0: rows bottom-up; < 0: top-down
    WORD biPlanes = 1;
    WORD biBitCount = 32;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Stands for the start of a colour table that may run on past the structure; uncompressed
    // 32-bit pixels need no table.
    RGBQUAD bmiColors[1];
};

// A colour channel takes its 8-bit value in the high byte: 0x80 becomes 0x80 << 8 = 0x8000. An
// unshifted 0x80 would be almost black.
struct TRIVERTEX {
    LONG x = 0;
    LONG y = 0;
    COLOR16 Red = 0;  // 0x0000 .. 0xFF00
    COLOR16 Green = 0;
    COLOR16 Blue = 0;
    COLOR16 Alpha = 0;
};

// The fields are indexes into the TRIVERTEX array given to GradientFill, not coordinates, and must
// stay below its vertexCount. With two vertices, the usual rectangle is {0, 1}.
struct GRADIENT_RECT {
    ULONG UpperLeft = 0;
    ULONG LowerRight = 0;
};

struct GRADIENT_TRIANGLE {
    ULONG Vertex1 = 0;
    ULONG Vertex2 = 0;
    ULONG Vertex3 = 0;
};

// The defaults describe a plain opaque copy: full constant alpha and no alpha per pixel. For a
// fade, lower SourceConstantAlpha; for a picture with its own alpha, set AlphaFormat to
// AC_SRC_ALPHA.
struct BLENDFUNCTION {
    BYTE BlendOp = AC_SRC_OVER;
    BYTE BlendFlags = 0;
    BYTE SourceConstantAlpha = 255;
    BYTE AlphaFormat = 0;
};

// ---- device contexts -------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC dc);  // null: compatible with the screen
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);  // the new depth, 0 on failure
// With two saves on a fresh DC, numbered 1 and 2, RestoreDC(dc, -1) returns to the state of save
// 2, while RestoreDC(dc, 1) returns to save 1 and discards both.
BOOL RestoreDC(HDC dc, int saved);  // saved < 0: relative to the current depth
int GetDeviceCaps(HDC dc, int index);
HWND WindowFromDC(HDC dc);

// ---- objects ---------------------------------------------------------------------------------
HGDIOBJ GetStockObject(int index);
// The result is normally the previous object, to be kept and selected back before the new one is
// deleted. After selecting a region it is a small number in a handle's type, so it must not be
// passed on to SelectObject or DeleteObject.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // for a region: the region type, as Windows
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face);

// Bitmaps hold 32 bits per pixel, bytes blue, green, red, alpha in memory, rows top-down.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// In GDI, the pixel memory returned through bits belongs to the bitmap and is gone after
// DeleteObject, so the pointer must not be freed or kept longer.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// As in GDI, dest must be an existing region, whose old shape is replaced; RGN_COPY takes a and
// ignores b.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
int GetRgnBox(HRGN region, RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);

// ---- attributes and coordinates --------------------------------------------------------------
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetArcDirection(HDC dc, int direction);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL SetViewportExtEx(HDC dc, int cx, int cy, SIZE* old);
BOOL GetViewportExtEx(HDC dc, SIZE* extent);
BOOL SetWindowExtEx(HDC dc, int cx, int cy, SIZE* old);
BOOL GetWindowExtEx(HDC dc, SIZE* extent);
// In GDI, the mapping per axis is (logical - window origin) * viewport extent / window extent +
// viewport origin. With window origin 100, extents 500 over 1000 and viewport origin 10, x = 300
// becomes 200 * 500 / 1000 + 10 = 110. DPtoLP goes the other way.
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);

// ---- clipping (rectangles in logical coordinates) ----------------------------------------------
int SelectClipRgn(HDC dc, HRGN region);  // null: no clipping beyond the DC's own area
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, RECT* rect);
// The caller creates the region beforehand, and it receives the clipping shape; the result is not
// one of the region types.
int GetClipRgn(HDC dc, HRGN region);  // 1 with a region, 0 without one, -1 on error
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

// ---- lines and shapes ------------------------------------------------------------------------
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL LineTo(HDC dc, int x, int y);
BOOL GetCurrentPositionEx(HDC dc, POINT* point);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL Polygon(HDC dc, const POINT* points, int count);
// The points of the polygons follow each other in one array: counts {3, 4} uses points 0 to 2 for
// the first and 3 to 6 for the second.
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
// The + 1 keeps the system colour with index 0 apart from a null brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);  // a brush, or (HBRUSH)(COLOR_xxx + 1)
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// GDI draws this by XOR, so a second call with the same rectangle removes it; calls have to stay
// paired.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the clipping region

// ---- text --------------------------------------------------------------------------------------
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length);
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx);
// length -1: up to the terminating zero. Returns the text height (the offset from rect->top to
// the text's bottom with DT_VCENTER or DT_BOTTOM), 0 on failure.
int DrawText(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size);
// In GDI, dx receives running totals, while ExtTextOut's dx expects single advances. For advances
// 5, 7 and 6 this gives 5, 12, 18, and with maxExtent 12 fit is 2; the differences have to be
// taken before passing them on.
BOOL GetTextExtentExPoint(HDC dc, LPCSTR text, int length, int maxExtent, INT* fit, INT* dx, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
int GetTextFace(HDC dc, int size, LPSTR face);
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, INT* widths);
// Width and height share the result, as in USER32: the width in the low word, the height in the
// high word.
DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int length, int tabCount, const INT* tabStops);
LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int length, int tabCount, const INT* tabStops, int tabOrigin);

// ---- blits (MSIMG32 included) ------------------------------------------------------------------
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop);
// Pixels of exactly the key colour are left out; stretching takes the nearest pixel.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc,
                    int hSrc, UINT keyColor);
// With AC_SRC_ALPHA the source holds premultiplied alpha (as a 32-bit picture with alpha does).
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                BLENDFUNCTION blend);
// The mode decides how mesh is read: GRADIENT_RECT entries for the two rectangle modes,
// GRADIENT_TRIANGLE entries for GRADIENT_FILL_TRIANGLE. The void pointer hides a mismatch from the
// compiler. meshCount counts those entries, not vertices.
BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);
