#pragma once
// Binding of the run-time PDF library: a shared library in the program folder with a flat
// interface of "DPL" functions, each taking the library instance id first. When the file is
// there and exports every function of the table below, the PDF writer drives it; otherwise
// the program's own PDF writer serves.
//
// Calling convention of the library: C linkage; numbers are double unless the table says int;
// texts are NUL-terminated UTF-16 (converted from the ANSI code page); coordinates are PDF
// points with the origin at the bottom left of the page. The device context handed to
// DPLRenderPageToDC is the cairo context (cairo_t*) the device context draws with.
//
// UI thread only; the record is not locked.
#include "platform/CString.h"
#include "platform/WinTypes.h"

// The function table, in alphabetical order of the names: X(name, result, parameters after
// the instance id). DPLCreateLibrary is the one function without an instance id.
#define VEK_QUICKPDF_FUNCTIONS(X)                                                              \
    X(DPLAddImageFromFile, int, (const char16_t* path, int options))                           \
    X(DPLAddLinkToPage, int, (double left, double top, double width, double height, int page,  \
                              double position, int options))                                   \
    X(DPLAddLinkToWeb, int, (double left, double top, double width, double height,             \
                             const char16_t* address, int options))                            \
    X(DPLAddStandardFont, int, (int standardFont))                                             \
    X(DPLAddTrueTypeFont, int, (const char16_t* fontName, int embed))                          \
    X(DPLCompressFonts, int, (int compress))                                                   \
    X(DPLDrawBox, int, (double left, double top, double width, double height, int options))    \
    X(DPLDrawImage, int, (double left, double top, double width, double height))               \
    X(DPLDrawLine, int, (double x1, double y1, double x2, double y2))                          \
    X(DPLDrawQRCode, int, (double left, double top, double size, const char16_t* text,         \
                           int encodeOptions, int options))                                    \
    X(DPLDrawRoundedBox, int, (double left, double top, double width, double height,           \
                               double radius, int options))                                    \
    X(DPLDrawText, int, (double x, double y, const char16_t* text))                            \
    X(DPLGetTextHeight, double, ())                                                            \
    X(DPLGetTextWidth, double, (const char16_t* text))                                         \
    X(DPLLoadFromFile, int, (const char16_t* path, const char16_t* password))                  \
    X(DPLMergeDocument, int, (int documentId))                                                 \
    X(DPLNewDocument, int, ())                                                                 \
    X(DPLNewOutline, int, (int parent, const char16_t* title, int page, double position))      \
    X(DPLNewPage, int, ())                                                                     \
    X(DPLPageCount, int, ())                                                                   \
    X(DPLPageHeight, double, ())                                                               \
    X(DPLPageWidth, double, ())                                                                \
    X(DPLReleaseLibrary, int, ())                                                              \
    X(DPLRemoveDocument, int, (int documentId))                                                \
    X(DPLRenderPageToDC, int, (double dpi, int page, void* deviceContext))                     \
    X(DPLSaveToFile, int, (const char16_t* path))                                              \
    X(DPLSelectDocument, int, (int documentId))                                                \
    X(DPLSelectFont, int, (int fontId))                                                        \
    X(DPLSelectImage, int, (int imageId))                                                      \
    X(DPLSelectPage, int, (int page))                                                          \
    X(DPLSelectedDocument, int, ())                                                            \
    X(DPLSelectedPage, int, ())                                                                \
    X(DPLSetFillColor, int, (double red, double green, double blue))                           \
    X(DPLSetLineColor, int, (double red, double green, double blue))                           \
    X(DPLSetLineDash, int, (double dash, double gap))                                          \
    X(DPLSetLineWidth, int, (double width))                                                    \
    X(DPLSetMeasurementUnits, int, (int units))                                                \
    X(DPLSetOrigin, int, (int origin))                                                         \
    X(DPLSetPageDimensions, int, (double width, double height))                                \
    X(DPLSetPageSize, int, (const char16_t* paperName))                                        \
    X(DPLSetTextColor, int, (double red, double green, double blue))                           \
    X(DPLSetTextSize, int, (double size))                                                      \
    X(DPLSetTextUnderline, int, (int underline))

namespace quickpdf_detail {
template <typename Result, typename Params>
struct Entry;
template <typename Result, typename... Args>
struct Entry<Result, void(Args...)> {
    using Type = Result (*)(int instanceId, Args...);
};
} // namespace quickpdf_detail

struct QuickPdfFunctions {
    using CreateLibraryFn = int (*)();
    CreateLibraryFn DPLCreateLibrary = nullptr;
#define VEK_QUICKPDF_MEMBER(name, result, params) \
    quickpdf_detail::Entry<result, void params>::Type name = nullptr;
    VEK_QUICKPDF_FUNCTIONS(VEK_QUICKPDF_MEMBER)
#undef VEK_QUICKPDF_MEMBER
};

// The binding record, one per process.
struct QuickPdf {
    void* module = nullptr;  // dlopen handle; null while not loaded
    int instanceId = 0;      // usable from 1 on
    BYTE missing = 0;        // 1 when loading failed or a function was not found
    QuickPdfFunctions fn;

    bool IsUsable() const { return module && missing == 0 && instanceId >= 1; }
};

// File name of the library in the program folder.
inline constexpr const char* kQuickPdfFileName = "QuickPDF.so";

// The process-wide record. While the library has not been loaded, each call loads it when its
// file is in the program folder, by the file's absolute path only. After a failed load no
// call tries again until ReleaseQuickPdf.
QuickPdf& GetQuickPdf();

// Loads the library from path, resolves every function and creates an instance. True when all
// of that succeeded; a failed attempt leaves nothing loaded and stops the loading of
// GetQuickPdf.
BOOL LoadQuickPdf(const CString& path);

// Frees the instance and the library and forgets a failed load (runs at process exit; tests
// call it to start afresh).
void ReleaseQuickPdf();

// Number of functions a complete library exports (DPLCreateLibrary included).
int QuickPdfFunctionCount();
