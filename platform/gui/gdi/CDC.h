/*
 * Wraps an HDC in an object whose methods mostly pass straight on to the global function of the
 * same name, with m_hDC as the first argument. Pens, brushes and other GDI objects go in as
 * wrapper pointers and the previous one comes back as a wrapper found by handle. The base class
 * deletes its DC on destruction unless it is marked temporary, while the three window classes hand
 * theirs back to the window they remember. Creation and attachment share one path, Attach, so that
 * FromHandle can find the object again.
 */
#pragma once
// MFC's device context classes over the HDC functions of WinGdi.h. CDC owns a DC it created
// (CreateCompatibleDC) or attached; CPaintDC, CClientDC and CWindowDC get and release a
// window's DC for their own lifetime. A DC is used on one thread.
#include "platform/CString.h"
#include "platform/gui/gdi/CGdiObject.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/WinPrint.h"
#include "platform/gui/WinUser.h"

class CWnd;

class CDC {
public:
    CDC() = default;
    // Virtual because the window DC classes must detach and release before this destructor gets
    // the chance to delete the DC.
    virtual ~CDC();
    // Two objects holding one handle would both delete it, so copying is ruled out.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Null until a DC is attached and again after Detach. The methods pass it on unchecked, so
    // after a failed creation the calls go out with a null handle.
    HDC m_hDC = nullptr;
    // Set and cleared together with m_hDC; the drawing and query methods here all use m_hDC,
    // including those that read attributes.
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;  // set by whoever prints on the DC
    BOOL IsPrinting() const { return m_bPrinting; }
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    // Gives null for a null handle, the attached object if this thread has one, and otherwise a
    // temporary wrapper that lasts until DeleteTempMap or until the handle is attached. Use the
    // result at once rather than storing it.
    static CDC* FromHandle(HDC dc);
    static void DeleteTempMap();
    // Takes over the handle, which the destructor will then delete. It does not free a handle held
    // before, so detach or delete that one first. A null dc returns FALSE and changes nothing.
    BOOL Attach(HDC dc);
    // After this the caller owns the handle and has to delete or release it.
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    // A printer DC (WinPrint.h).
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* devmode)
    {
        // A failed creation gives a null handle, which Attach turns into FALSE.
        return Attach(::CreateDCA(driver, device, port, devmode));
    }
    BOOL DeleteDC();
    CWnd* GetWindow() const;

    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the value SaveDC returned, or a negative number counted back from the latest save: -1
    // restores the most recent state.
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // ---- printing (WinPrint.h) ----
    int StartDoc(LPDOCINFO info) { return ::StartDocA(m_hDC, info); }
    int StartDoc(LPCSTR documentName)
    {
        DOCINFOA info;
        info.lpszDocName = documentName;
        return ::StartDocA(m_hDC, &info);
    }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }

    // ---- objects ----
    CPen* SelectObject(CPen* pen) { return static_cast<CPen*>(Select(pen)); }
    // The cast holds because GDI returns the previously selected object of the same kind:
    // selecting a brush gives back a brush. Keep the result and select it again before the new
    // object is destroyed.
    CBrush* SelectObject(CBrush* brush) { return static_cast<CBrush*>(Select(brush)); }
    CFont* SelectObject(CFont* font) { return static_cast<CFont*>(Select(font)); }
    CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(Select(bitmap)); }
    // Unlike its neighbours this returns the clip region's complexity code, not a previous object,
    // so there is nothing to select back. A null region removes the clip.
    int SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }
    CGdiObject* SelectObject(CGdiObject* object) { return Select(object); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    // Stock objects belong to the system, so the one selected needs no deletion; the returned
    // pointer is the object it replaced.
    CGdiObject* SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }
    CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

    // ---- attributes ----
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    // StretchBlt smooths only under HALFTONE and only when the size really changes; in other modes
    // it takes the nearest pixel. The destination's mode counts, not the source's.
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetWindowOrg() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetWindowExt(int cx, int cy);
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
    // A RECT is read as two POINTs, (left, top) and (right, bottom), and converted in place. With
    // a mapping that flips an axis, top can end up greater than bottom.
    void LPtoDP(LPRECT rect) const { ::LPtoDP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
    void DPtoLP(LPRECT rect) const { ::DPtoLP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }

    // ---- clipping ----
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }
    // A null region is meaningful only with RGN_COPY, where it resets the clip; the other modes
    // need a region to combine with.
    int SelectClipRgn(CRgn* region, int mode) { return ::ExtSelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr, mode); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT rect) { return ::IntersectClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT rect) { return ::ExcludeClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    int OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT p) const { return ::PtVisible(m_hDC, p.x, p.y); }
    BOOL RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

    // ---- lines and shapes ----
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    // The counts array has one entry per polygon, and points holds their vertices one after
    // another: counts {3, 4} reads seven points.
    BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons) { return ::PolyPolygon(m_hDC, points, counts, polygons); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) { return ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT rect, POINT ellipse) { return ::RoundRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rect) { return ::Ellipse(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    BOOL Pie(LPCRECT rect, POINT start, POINT end) { return Pie(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y); }
    BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Chord(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
    // As MFC: fills with the colour through the background colour, which it leaves set.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    // Takes a width and height, not a right and bottom edge: (10, 10, 5, 5) fills up to but not
    // including 15. Negative sizes are passed on as a reversed rectangle, which Draw3dRect makes
    // use of.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // Both pointers are dereferenced, so neither may be null, whereas FillRect turns a null brush
    // into a null handle.
    BOOL FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, *region, *brush); }
    BOOL FrameRgn(CRgn* region, CBrush* brush, int w, int h) { return ::FrameRgn(m_hDC, *region, *brush, w, h); }
    BOOL PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, *region); }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF SetPixel(POINT p, COLORREF color) { return ::SetPixel(m_hDC, p.x, p.y, color); }
    BOOL SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }

    // ---- text ----
    BOOL TextOut(int x, int y, LPCSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
    BOOL TextOut(int x, int y, const CString& text) { return ::TextOut(m_hDC, x, y, text, text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, const INT* dx = nullptr)
    {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, length, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const INT* dx = nullptr)
    {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
    }
    // The rectangle is not const because DT_CALCRECT writes the measured size into it instead of
    // drawing. A length of -1 means the text ends at its null character.
    int DrawText(LPCSTR text, int length, LPRECT rect, UINT format) { return ::DrawText(m_hDC, text, length, rect, format); }
    int DrawText(const CString& text, LPRECT rect, UINT format) { return ::DrawText(m_hDC, text, text.GetLength(), rect, format); }
    CSize GetTextExtent(LPCSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    CSize GetOutputTextExtent(LPCSTR text, int length) const { return GetTextExtent(text, length); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    CSize GetTabbedTextExtent(LPCSTR text, int length, int tabCount, const INT* tabStops) const;
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
    int GetTextFace(int size, LPSTR face) const { return ::GetTextFace(m_hDC, size, face); }
    int GetTextFace(CString& face) const;

    // ---- blits ----
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop)
    {
        // A null source is fine for operations that need none, such as BLACKNESS or PATCOPY, as
        // these are painted before the source is looked up. A copy such as SRCCOPY then returns
        // FALSE.
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xSrc, ySrc, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xSrc, ySrc, wSrc, hSrc, rop);
    }
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc, UINT key)
    {
        // Pixels of the key colour are left out; only the low 24 bits of key count. Widths and
        // heights must be positive on both sides, so this cannot mirror as StretchBlt can.
        return ::TransparentBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xSrc, ySrc, wSrc, hSrc, key);
    }
    BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc, BLENDFUNCTION blend)
    {
        // The constant alpha scales the whole image: 128 gives 128 / 255, about half. Without
        // AC_SRC_ALPHA the source's own alpha is ignored. Sizes of zero or less, or a BlendOp
        // other than AC_SRC_OVER, return FALSE.
        return ::AlphaBlend(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xSrc, ySrc, wSrc, hSrc, blend);
    }
    BOOL GradientFill(TRIVERTEX* vertices, ULONG count, void* mesh, ULONG meshCount, ULONG mode)
    {
        // An entry in mesh with a vertex index of count or more is skipped and makes the result
        // FALSE, though the remaining entries are still drawn.
        return ::GradientFill(m_hDC, vertices, count, mesh, meshCount, mode);
    }

protected:
    // A null object selects nothing and returns null, so passing on a saved null pointer leaves
    // the current selection in place.
    CGdiObject* Select(CGdiObject* object);
    // True for the wrappers FromHandle creates, and keeps the destructor from deleting a DC that
    // belongs to someone else.
    bool m_temporary = false;
};

// Meant for handling WM_PAINT: BeginPaint clears the window's update region, and drawing is
// clipped to what that region covered.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and needed unchanged by EndPaint; rcPaint in it tells which area wants
    // repainting.
    PAINTSTRUCT m_ps{};

protected:
    // Kept as a handle so that the destructor need not touch the CWnd, which may be gone by then.
    // Null if no window was given.
    HWND m_hWnd = nullptr;
};

// Draws in the client area outside WM_PAINT, with (0, 0) at its top left corner. Keep it
// short-lived, since the DC is released only on destruction.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// Covers the whole window with its caption and borders, so (0, 0) is the window's corner and not
// that of the client area.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
