/*
 * Works out a missing item height from the font and keeps it in m_itemHeight, then applies it to
 * the selection field (index -1) and to the entries present at the call.
 */
#include "ui/controls/XComboBox.h"

#include "foundation/gui/CXFont.h"
#include "foundation/gui/DpiScaling.h"

BOOL XComboBox::ApplyItemHeight()
{
    if (m_itemHeight == 0) {
        TEXTMETRIC metrics;
        GetFontMetrics(metrics, m_fontSize, CString());
        m_itemHeight = metrics.tmHeight + ScaleSizeForDpi(4, 4).cy;
    }
    const auto height = static_cast<UINT>(m_itemHeight);
    SetItemHeight(-1, height);
    const int count = GetCount();
    for (int i = 0; i < count; ++i) SetItemHeight(i, height);
    return TRUE;
}

void XComboBox::PostNcDestroy()
{
    if (m_autoDelete) delete this;
}
