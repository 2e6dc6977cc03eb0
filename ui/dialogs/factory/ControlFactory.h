#pragma once
// The control factory: when a framework dialog or dialog bar starts, it turns the standard
// controls of its template into the framework's owner-drawn ones, by window class and, for
// buttons, by the markup tag their caption starts with (ButtonTagTable.h). The objects it makes
// live on the heap and belong to their windows; the factory never deletes a control that took an
// item over. Controls get the colours of the area they sit in: inside the panels, or outside
// them (the outer colours; 0x010101 where the control lets the dialog paint under it).
//
// Class rules, in this order: "Button" (id -1 excepted): check and three-state boxes become
// CNewCheckBox; then the tag table; then group boxes become CGroupButtonCtrl and, with the button
// switch, every captioned push button becomes a CNewButtonCtrl2 (an XDesignButton with option
// entry 14). "Edit": a single-line one becomes an XEditCtrl with option entry 14, else gets the
// edit height and a formatting rectangle inside the edge. "ListBox": a thin
// border, an owner-drawn one a CBitmapList. "ComboBox": the field height; an owner-drawn one a
// CBitmapCombo, a drop-down list an XComboBox with option entry 13 above 1. "Static": the text
// types become owner-drawn (the dialog draws them). "SysListView32": a thin border, its id to the
// options' int, and with the list switch under list style 0 (option entry 1) a CNewListCtrl3. A
// column strip ("<colwnd>") belongs to the list view waiting for one, else to the next one made
// (ColumnStripPairing.h).
//
// UI thread only, while the dialog initialises.
#include "ui/dialogs/factory/ControlFactoryOptions.h"

// FALSE when memory ran out while a button was replaced: the walk stops there and the remaining
// controls stay standard. Memory running out for an edit, a list or a combo box skips that one.
BOOL ApplyControlFactory(CWnd* dialog, ControlFactoryOptions& options);
// Puts ApplyControlFactory into the dialog base's seam (the framework's start does it).
void InstallControlFactory();

// The height of single-line edits (14 / 8 of the line height) and of the entries of owner-drawn
// combo boxes (12 / 8, less the edge), for a line height of 0 as of 8.
int FactoryEditHeight(int lineHeight);
int FactoryComboItemHeight(int lineHeight);

// Takes WS_BORDER and the 3-D edges off the control and adds addStyle (WS_BORDER: a thin border
// instead of a 3-D edge; 0: none), with the frame change applied.
void SetBorderStyle(CWnd* control, DWORD addStyle);
