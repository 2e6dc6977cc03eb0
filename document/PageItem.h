#pragma once
// One drawing item of a page document. Coordinates are tenths of a millimetre from the top
// left of the page; font sizes are points; colours COLORREF.
#include "foundation/containers/UniArray.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// Item types.
enum : int {
    PAGE_ITEM_NONE = 0,
    PAGE_ITEM_LINE = 1,
    PAGE_ITEM_RECT = 2,
    PAGE_ITEM_FILLED_RECT = 3,
    PAGE_ITEM_FRAMED_FILLED_RECT = 4,
    PAGE_ITEM_TEXT = 5,
    PAGE_ITEM_IMAGE = 6,
    PAGE_ITEM_PAGE_BREAK = 7,
    PAGE_ITEM_PDF_PAGE = 8,
    PAGE_ITEM_ELLIPSE = 9,
    PAGE_ITEM_FILLED_ELLIPSE = 10,
    PAGE_ITEM_QR_CODE = 11,
    PAGE_ITEM_PIE = 12,
    PAGE_ITEM_ROUNDED_RECT = 13,
};

// Which outputs draw an item.
enum : int {
    PAGE_OUTPUT_ALL = 0,
    PAGE_OUTPUT_PRINTER_ONLY = 1,
    PAGE_OUTPUT_SCREEN_AND_PDF = 2,
    PAGE_OUTPUT_SCREEN_AND_PRINTER = 3,
};

// The colour that means "no colour": such lines and outlines are neither printed nor exported.
inline constexpr COLORREF PAGE_NO_COLOR = 0x010101;

inline constexpr DWORD PAGE_SRCCOPY = 0x00CC0020;

struct PageItem {
    PageItem() { Reset(); }
    void Reset();

    int type;
    RECT rect;
    POINT pieEnd;
    POINT pieStart;
    COLORREF color;
    CString text;  // text items; caption of PDF pages; content of QR codes in PDF
    CString fontFace;
    int fontSize;  // points
    int bold;
    int textStyle;   // 1 underline, 3 strike-out; in PDF any non-zero value underlines
    int escapement;  // degrees
    UINT textFormat;  // DrawText flags
    int imageNumber;
    int penWidth;
    int penStyle;
    DWORD rasterOperation;
    CString pdfFile;
    int pdfPage;  // 1-based
    int linkTargetPage;  // -1: no link
    CString webLink;
    int outputFilter;
    Uni::ArrayT<int> modules;  // QR code: [0] modules per side, then the index of every dark module
};
