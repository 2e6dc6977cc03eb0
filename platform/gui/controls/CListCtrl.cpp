// CListCtrl: creation, the item and column helpers built on the list view's messages, the header
// and image-list wrappers, and the owner-draw message reflected to the object.
#include "platform/gui/controls/CListCtrl.h"

#include <vector>

#include "platform/gui/gdi/CImageList.h"

namespace {

// Fills in the fields in one go; mask decides which the list view reads, so callers pass 0 or null
// for the rest. The const_cast is there because pszText is also used for output elsewhere;
// inserting and setting only read it.
LVITEM MakeItem(UINT mask, int item, int subItem, LPCSTR text, int image, UINT state, UINT stateMask, LPARAM lParam)
{
    LVITEM info;
    info.mask = mask;
    info.iItem = item;
    info.iSubItem = subItem;
    info.pszText = const_cast<LPSTR>(text);
    info.iImage = image;
    info.state = state;
    info.stateMask = stateMask;
    info.lParam = lParam;
    return info;
}

} // namespace

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl()
{
    // Runs before m_header is destroyed, so the wrapper's own destructor finds no window handle to
    // act on.
    if (m_header) m_header->m_hWnd = nullptr;  // a view of the list's header, never its owner
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int subItem)
{
    LVCOLUMN info;
    info.mask = LVCF_FMT | LVCF_TEXT;
    info.fmt = format;
    info.pszText = const_cast<LPSTR>(heading);
    // A value of -1 leaves the mask bit out, so the control uses its default. InsertColumn(1,
    // "Size", LVCFMT_RIGHT, 80) sends format, text and width, but no subitem.
    if (width != -1) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    if (subItem != -1) {
        info.mask |= LVCF_SUBITEM;
        info.iSubItem = subItem;
    }
    return InsertColumn(column, &info);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    const auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!header) return nullptr;
    // An object already attached to the header wins. One that is not a CHeaderCtrl fails the cast,
    // and the wrapper is used instead.
    if (auto* own = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header))) return own;
    // The wrapper is made on first use, and this method is const, hence the cast.
    auto& view = const_cast<std::unique_ptr<CHeaderCtrl>&>(m_header);
    if (!view) view = std::make_unique<CHeaderCtrl>();
    // Set again on each call, so the wrapper follows the list's present header. The returned
    // pointer lasts only as long as this list object.
    view->m_hWnd = header;
    return view.get();
}

int CListCtrl::InsertItem(int item, LPCSTR text)
{
    return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int item, LPCSTR text, int image)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int item, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM lParam)
{
    // Subitem is fixed at 0, because inserting creates a whole row; texts for the other columns
    // follow through SetItemText or SetItem.
    const LVITEM info = MakeItem(mask, item, 0, text, image, state, stateMask, lParam);
    return InsertItem(&info);
}

BOOL CListCtrl::SetItem(int item, int subItem, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask,
                        LPARAM lParam)
{
    const LVITEM info = MakeItem(mask, item, subItem, text, image, state, stateMask, lParam);
    return SetItem(&info);
}

int CListCtrl::GetItemText(int item, int subItem, LPSTR text, int length) const
{
    LVITEM info;
    info.iSubItem = subItem;
    info.pszText = text;
    info.cchTextMax = length;
    // The row goes in WPARAM, so only the subitem and the buffer are filled in. The answer is the
    // number of characters copied, without the terminator.
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    // The buffer grows until the text fits with room to spare.
    std::vector<char> buffer(256);
    for (;;) {
        const int n = GetItemText(item, subItem, buffer.data(), static_cast<int>(buffer.size()));
        // A length of size - 1 may mean the text was cut off, so it is not accepted. With 256
        // bytes, 254 characters are returned at once, while 255 cause another try with 512.
        if (n < static_cast<int>(buffer.size()) - 1) return CString(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCSTR text)
{
    LVITEM info;
    info.iSubItem = subItem;
    info.pszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    LVITEM info;
    info.mask = LVIF_PARAM;
    info.iItem = item;
    // A failed lookup gives 0, the same as an item whose data is 0.
    return GetItem(&info) ? static_cast<DWORD_PTR>(info.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    // With LVIF_PARAM alone in the mask, the null text and the zeros leave the item's other
    // attributes untouched.
    return SetItem(item, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

// Changes only the state bits set in mask: state 0 with LVIS_SELECTED deselects and leaves the
// focus alone. Item -1 applies the change to all items.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEM info;
    info.state = state;
    info.stateMask = mask;
    return SetItemState(item, &info);
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const
{
    if (!rect) return FALSE;
    // The message takes the wanted part (an LVIR_ code) in rect->left and then overwrites it with
    // the result, hence the null check first.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int code, CRect& rect) const
{
    // Input travels in the rectangle itself: the subitem in top, the LVIR_ code in left. Both are
    // replaced by coordinates when the call succeeds.
    rect.top = subItem;
    rect.left = code;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info;
    info.pt = point;
    // The structure overload fills in info.flags, which must therefore be read after it returns;
    // the item is -1 when the point hits none.
    const int item = HitTest(&info);
    if (flags) *flags = info.flags;
    return item;
}

CImageList* CListCtrl::GetImageList(int which) const
{
    // Keeps which inside the three slots of m_imageLists, as LVSIL_NORMAL is 0 and LVSIL_STATE is
    // 2.
    if (which < LVSIL_NORMAL || which > LVSIL_STATE) return nullptr;
    const auto shown = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
    CImageList* given = m_imageLists[which];
    // The remembered object counts only while its handle is the one shown; a list set directly by
    // message makes this null. Since given is dereferenced, a CImageList must outlive its use here
    // or be replaced first.
    return given && shown && given->m_hImageList == shown ? given : nullptr;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which)
{
    if (which < LVSIL_NORMAL || which > LVSIL_STATE) return nullptr;
    // Must come before the message: once the new handle is shown, the old object would no longer
    // match and null would be returned.
    CImageList* before = GetImageList(which);
    // A null list takes the images off the view.
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
    m_imageLists[which] = list;
    return before;
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The message map goes first, so DrawItem runs only when no reflected handler took the
    // message.
    if (CWnd::OnChildNotify(message, wParam, lParam, result)) return TRUE;
    if (message != WM_DRAWITEM) return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}
