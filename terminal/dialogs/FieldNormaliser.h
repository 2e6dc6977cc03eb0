#pragma once
// What the terminal's settings dialogs do when one of their number edits loses the focus: every
// field is read and, when that succeeds, written back, so that each number shows at once in its
// normal form ("12 Sekunden" for "12s"). The dialog's own focus handling then follows the
// window that took the focus. Call it from the dialog's EN_KILLFOCUS handler; UI thread.
class CDialog;

void NormaliseFields(CDialog& dialog);
