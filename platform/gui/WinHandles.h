#pragma once
// Handle types of the window system and the device context. Each is a distinct pointer type to
// an incomplete struct, so that a window handle cannot be passed where a brush is expected.
#include "platform/WinTypes.h"

#define DECLARE_VEK_HANDLE(name) \
    struct name##__;             \
    using name = name##__*

DECLARE_VEK_HANDLE(HWND);
DECLARE_VEK_HANDLE(HMENU);
DECLARE_VEK_HANDLE(HINSTANCE);
DECLARE_VEK_HANDLE(HICON);
DECLARE_VEK_HANDLE(HACCEL);
DECLARE_VEK_HANDLE(HDC);
DECLARE_VEK_HANDLE(HPEN);
DECLARE_VEK_HANDLE(HBRUSH);
DECLARE_VEK_HANDLE(HFONT);
DECLARE_VEK_HANDLE(HBITMAP);
DECLARE_VEK_HANDLE(HRGN);
DECLARE_VEK_HANDLE(HPALETTE);
DECLARE_VEK_HANDLE(HIMAGELIST);
#undef DECLARE_VEK_HANDLE

using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;
using ATOM = WORD;

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
