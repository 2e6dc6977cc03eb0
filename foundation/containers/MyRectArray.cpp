/*
 * Stores rectangles by value and hit-tests them in insertion order, so where rectangles overlap
 * the one added earlier wins.
 */
#include "foundation/containers/MyRectArray.h"

#include <new>

bool PtInRect(const RECT& rect, int x, int y)
{
    // With the right edge excluded, rectangles spanning 0..10 and 10..20 never both claim x = 10,
    // and one of zero width contains nothing.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

int CMyRectArray::Add(const RECT& rect)
{
    try {
        m_rects.push_back(rect);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetCount() - 1;
}

int CMyRectArray::HitTest(int x, int y) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (PtInRect(m_rects[size_t(i)], x, y))
            return i;
    return -1;
}

void CMyRectArray::Append(const CMyRectArray& other)
{
    m_rects.insert(m_rects.end(), other.m_rects.begin(), other.m_rects.end());
}

const RECT& CMyRectArray::GetAt(int index) const
{
    static const RECT zero {};
    return index >= 0 && index < GetCount() ? m_rects[size_t(index)] : zero;
}
