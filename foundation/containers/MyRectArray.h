#pragma once
// CMyRectArray: a list of rectangles (hit areas of links, spin buttons, panels) with a hit
// test. GetAt outside the list gives the zero rectangle.
#include <vector>

#include "platform/WinTypes.h"

class CMyRectArray {
public:
    virtual ~CMyRectArray() = default;

    // Appends a copy; returns its index, or -1 when memory runs out.
    int Add(const RECT& rect);
    // The first rectangle, from index 0, that contains the point (left and top edges
    // inside, right and bottom outside), or -1.
    int HitTest(int x, int y) const;
    // Appends copies of all rectangles of the other list.
    void Append(const CMyRectArray& other);
    void RemoveAll() { m_rects.clear(); }

    int GetCount() const { return static_cast<int>(m_rects.size()); }
    const RECT& GetAt(int index) const;

private:
    std::vector<RECT> m_rects;
};

// True when the point lies in the rectangle: left and top edges inside, right and bottom outside.
bool PtInRect(const RECT& rect, int x, int y);
