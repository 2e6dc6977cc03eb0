/*
 * Maps HDCs to CDC objects through two per-thread tables: one of attached objects, which it only
 * points to, and one of temporary wrappers, which it owns. Attach enters an object in the first
 * table, Detach takes it out, and FromHandle looks there before it falls back on a wrapper. The
 * window DC classes build on this pair: they attach in the constructor and detach in the
 * destructor before giving the DC back. Most other methods turn the out-parameter of a GDI call
 * into a return value.
 */
#include "platform/gui/gdi/CDC.h"

#include <memory>
#include <unordered_map>

#include "platform/gui/window/CWnd.h"

namespace {

// Holds plain pointers, so an object has to leave through Detach before it dies, as its
// destructors see to.
std::unordered_map<HDC, CDC*>& Permanent()
{
    thread_local std::unordered_map<HDC, CDC*> map;
    return map;
}

std::unordered_map<HDC, std::unique_ptr<CDC>>& Temporary()
{
    thread_local std::unordered_map<HDC, std::unique_ptr<CDC>> map;
    return map;
}

class TemporaryDC : public CDC {
public:
    explicit TemporaryDC(HDC dc)
    {
        m_hDC = m_hAttribDC = dc;
        m_temporary = true;
    }
};

} // namespace

// A wrapper leaves its handle alone, as it never owned it. For window DCs the derived destructor
// has already detached, so DeleteDC finds null here and does nothing.
CDC::~CDC()
{
    if (!m_temporary) DeleteDC();
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc) return nullptr;
    auto it = Permanent().find(dc);
    if (it != Permanent().end()) return it->second;
    auto& temps = Temporary();
    auto t = temps.find(dc);
    if (t != temps.end()) {
        // ReleaseDC detaches the temporary object of a window DC; a later DC may get the same
        // handle back before the thread is idle, and takes the object up again.
        t->second->m_hDC = t->second->m_hAttribDC = dc;
        return t->second.get();
    }
    auto temp = std::make_unique<TemporaryDC>(dc);
    CDC* raw = temp.get();
    temps.emplace(dc, std::move(temp));
    return raw;
}

void CDC::DeleteTempMap()
{
    // Destroys the wrappers, so a pointer FromHandle gave for an unattached DC must not be kept
    // beyond this call.
    Temporary().clear();
}

BOOL CDC::Attach(HDC dc)
{
    if (!dc) return FALSE;
    m_hDC = m_hAttribDC = dc;
    Permanent()[dc] = this;
    // From now on FromHandle has to answer with this object; erasing also destroys the wrapper
    // handed out for dc earlier.
    Temporary().erase(dc);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (dc) {
        auto it = Permanent().find(dc);
        // The entry goes only if it still names this object, since a later Attach of the same
        // handle may have replaced it.
        if (it != Permanent().end() && it->second == this) Permanent().erase(it);
    }
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC) return FALSE;
    // Detach runs first, so the table no longer holds the handle once it is freed and can be
    // reused.
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

CGdiObject* CDC::Select(CGdiObject* object)
{
    if (!object) return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT old{};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old{};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT old{};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    // Returns the new origin, unlike SetViewportOrg: (10, 20) moved by (5, -5) gives (15, 15).
    return CPoint(old.x + dx, old.y + dy);
}

CPoint CDC::GetViewportOrg() const
{
    POINT p{};
    ::GetViewportOrgEx(m_hDC, &p);
    return p;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    POINT old{};
    ::OffsetWindowOrgEx(m_hDC, dx, dy, &old);
    return CPoint(old.x + dx, old.y + dy);
}

CPoint CDC::GetWindowOrg() const
{
    POINT p{};
    ::GetWindowOrgEx(m_hDC, &p);
    return p;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE old{};
    ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE old{};
    ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return old;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetCurrentPosition() const
{
    POINT p{};
    ::GetCurrentPositionEx(m_hDC, &p);
    return p;
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // One pixel short, which leaves the top right corner to the bottomRight colour.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width of -1 makes right less than left: x = 0, cx = 10 gives left 10 and right 9, meaning
    // column 9.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    SIZE s{};
    ::GetTextExtentPoint32(m_hDC, text, length, &s);
    return s;
}

CSize CDC::GetTabbedTextExtent(LPCSTR text, int length, int tabCount, const INT* tabStops) const
{
    const DWORD packed = ::GetTabbedTextExtent(m_hDC, text, length, tabCount, tabStops);
    // Width and height are 16 bits each, so neither can exceed 65535.
    return CSize(LOWORD(packed), HIWORD(packed));
}

int CDC::GetTextFace(CString& face) const
{
    char buffer[LF_FACESIZE]{};
    const int n = ::GetTextFace(m_hDC, LF_FACESIZE, buffer);
    face = buffer;
    return n;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    // Without this the base destructor would call DeleteDC on a DC that EndPaint ends.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
