#pragma once
// A plain drop-down list combo box that gives its selection field and every entry one item
// height. The owner subclasses a combo box of its dialog, sets the height (or leaves 0 to have
// it computed) and calls ApplyItemHeight once the entries are in. UI thread.
#include "platform/gui/controls/CComboBox.h"

class XComboBox : public CComboBox {
public:
    // With a height of 0, first computes it: tmHeight of the font size plus a scaled 4 pixels.
    // Then sets it on the selection field and on every entry. TRUE.
    BOOL ApplyItemHeight();

    int m_fontSize = 90;        // tenths of a point
    int m_itemHeight = 0;       // pixels; 0: compute
    bool m_autoDelete = false;  // deleted after its window's last message

protected:
    void PostNcDestroy() override;
};
