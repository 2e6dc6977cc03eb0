#pragma once
// The heights of a group panel (GroupPanel.h), by which the group list lays its panels out.
#include "platform/WinGeometry.h"

class CDC;
class GroupPanel;

// Measures the panel's entries on dc in the panel's font (the default face at its font size):
// the extent of "X" becomes the measure size; each entry's text wrapped into the client rectangle
// from left + 35 to right - 5 gives its height: below 17 pixels 22, else the text's height + 6.
// Stores the heights and their total, and clears the re-measure flag.
void MeasureGroupEntries(GroupPanel& panel, CDC* dc, const RECT& client);
// 0 without a window, 24 when collapsed, else the total entry height + 36 (measured first on the
// panel's own DC when the re-measure flag is set).
int GetGroupPanelHeight(GroupPanel& panel);
