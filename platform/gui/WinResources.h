#pragma once
// The program's compiled resources: the tables are installed once (the program's own from
// resources/, or a test's), and the USER32 loaders find bitmaps, icons, menus, accelerator
// tables and dialog templates in them by number. Included by WinUser.h.
//
// Texts in the tables are UTF-8; whoever takes one into a window converts it to the ANSI code
// page of the moment. Threads: the tables may be read from any thread once installed; bitmaps
// and icons may be loaded on any thread.
#include "platform/gui/dialogs/ResourceTypes.h"
#include "platform/gui/WinUser.h"

using HANDLE = void*;

namespace platform::gui {

// tables must outlive their use; null removes them.
void InstallResources(const ResourceTables* tables);
const ResourceTables* GetResources();

const DialogResource* FindDialogTemplate(UINT id);
const MenuResource* FindMenuResource(UINT id);
const AcceleratorResource* FindAcceleratorResource(UINT id);
const ImageResource* FindBitmapResource(UINT id);
const ImageResource* FindIconResource(UINT id);

// The resource number in name (MAKEINTRESOURCE(id), or "#id"); 0 for anything else.
UINT ResourceNumber(LPCSTR name);

} // namespace platform::gui

constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_SHARED = 0x8000;

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;

struct ICONINFO {
    BOOL fIcon = TRUE;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = nullptr;
    HBITMAP hbmColor = nullptr;
};
using PICONINFO = ICONINFO*;

// A new bitmap (32 bits per pixel) of the bitmap resource; null when there is none.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
// The icon resource as a shared icon (never to be destroyed); null when there is none.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// IMAGE_BITMAP or IMAGE_ICON by number; cx, cy 0 keep the image's size, else it is scaled.
// LR_SHARED icons are shared; every other image belongs to the caller.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
// An icon from a colour bitmap with alpha (hbmColor; copied) or with the 0x800080 key.
HICON CreateIconIndirect(PICONINFO info);
BOOL DestroyIcon(HICON icon);
BOOL GetIconInfo(HICON icon, PICONINFO info);  // hbmColor is a new bitmap the caller deletes
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background, UINT flags);
