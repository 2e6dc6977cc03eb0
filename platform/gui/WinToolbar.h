#pragma once
// The toolbar notifications of comctl32 that the framework's bars send their frame: TBN_DROPDOWN
// with an NMTOOLBAR, for a button whose drop-down menu is to open. Included where a bar sends or
// a frame handles them.
#include "platform/gui/WinUser.h"

constexpr UINT TBN_FIRST = static_cast<UINT>(-700);
constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;  // -710

struct TBBUTTON {
    int iBitmap = 0;
    int idCommand = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    BYTE bReserved[6]{};
    DWORD_PTR dwData = 0;
    INT_PTR iString = 0;
};

struct NMTOOLBAR {
    NMHDR hdr{};
    int iItem = 0;  // the command id of the button
    TBBUTTON tbButton{};
    int cchText = 0;
    LPSTR pszText = nullptr;
    RECT rcButton{};
};
using LPNMTOOLBAR = NMTOOLBAR*;
