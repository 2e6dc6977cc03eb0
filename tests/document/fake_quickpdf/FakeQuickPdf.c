/* A stand-in for the run-time PDF library: exports the functions the binding resolves, keeps
 * just enough document state (documents, pages, selection) for the callers' logic, and records
 * every call as one line "Name(arguments)" that tests read through FakeDplLog. Built a second
 * time without DPLDrawText as an incomplete library. */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <uchar.h>

#include <cairo.h>

/* Keeps the functions visible to dlsym even when the library is built with hidden symbols by
   default. */
#define EXPORT __attribute__((visibility("default")))

enum { kMaxDocuments = 32 };

/* One slot of the document table. Callers know a document by its index plus 1, and all its pages
   share one size. */
struct Document {
    int used;
    int pages;
    double width;
    double height;
};

static struct Document documents[kMaxDocuments];
/* Counted from 1; 0 means that no document is selected. */
static int selectedDocument;
static int selectedPage;
static int nextImage = 1;
/* TrueType fonts start well above the 100 plus number of the standard fonts, so an expected number
   shows which kind was selected. */
static int nextTrueTypeFont = 200;
/* The log is one growing heap string; logLength leaves out the closing zero. */
static char* logText;
static size_t logLength;

/* Adds one line to the log. When formatting or memory fails, the line is dropped and the log stays
   as it was. */
static void Record(const char* format, ...)
{
    char line[2048];
    va_list args;
    va_start(args, format);
    /* One byte less than the buffer, so that the line feed still fits after the longest text. */
    int n = vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (n < 0)
        return;
    /* vsnprintf returns the length the full text would have had. A longer one is cut to the 2046
       characters really written, and the line feed then takes index 2046 of 2048. */
    if ((size_t)n > sizeof line - 2)
        n = (int)sizeof line - 2;
    line[n++] = '\n';
    /* One more byte for the closing zero. The result goes into its own variable, as the old block
       is still valid when realloc fails. */
    char* grown = realloc(logText, logLength + (size_t)n + 1);
    if (!grown)
        return;
    logText = grown;
    /* Starts on the closing zero of the old text, which joins the two; the zero is set again at
       the new end. */
    memcpy(logText + logLength, line, (size_t)n);
    logLength += (size_t)n;
    logText[logLength] = 0;
}

/* UTF-16 to UTF-8 into a rotating set of buffers, enough for the texts of one call. */
static const char* Utf8(const char16_t* text)
{
    /* A result lives until the fourth call after it reuses its buffer, so one Record call can take
       several texts, as DPLLoadFromFile does with path and password. */
    static char buffers[4][1024];
    static int next;
    char* out = buffers[next++ % 4];
    size_t at = 0;
    /* Stops while the longest sequence, 4 bytes, and the closing zero still fit, so a long text is
       cut between characters. A null pointer gives an empty string. */
    for (; text && *text && at + 4 < sizeof buffers[0]; ++text) {
        unsigned c = *text;
        /* A surrogate pair is one character: D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 =
           0x1F600. Reading text[1] is allowed because the current unit is not the closing zero. */
        if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        }
        if (c < 0x80) {
            out[at++] = (char)c;
        } else if (c < 0x800) {
            /* The ö of "Größe", F6, becomes C3 B6: the upper bits go into the first byte, the
               lower six into the second. */
            out[at++] = (char)(0xC0 | c >> 6);
            out[at++] = (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out[at++] = (char)(0xE0 | c >> 12);
            out[at++] = (char)(0x80 | (c >> 6 & 0x3F));
            out[at++] = (char)(0x80 | (c & 0x3F));
        } else {
            out[at++] = (char)(0xF0 | c >> 18);
            out[at++] = (char)(0x80 | (c >> 12 & 0x3F));
            out[at++] = (char)(0x80 | (c >> 6 & 0x3F));
            out[at++] = (char)(0x80 | (c & 0x3F));
        }
    }
    out[at] = 0;
    return out;
}

/* The document that calls work on, or NULL when none is selected or its slot is free; callers have
   to test for that. */
static struct Document* Selected(void)
{
    return selectedDocument > 0 && selectedDocument <= kMaxDocuments && documents[selectedDocument - 1].used
               ? &documents[selectedDocument - 1]
               : NULL;
}

/* Takes the lowest free slot, gives it A4 portrait size and selects it with page 1. Numbers of
   removed documents are thus used again. Returns 0 when all 32 slots are taken, which callers can
   treat as failure. */
static int NewDocument(int pages)
{
    for (int i = 0; i < kMaxDocuments; ++i)
        if (!documents[i].used) {
            documents[i].used = 1;
            documents[i].pages = pages;
            documents[i].width = 595;
            documents[i].height = 842;
            selectedDocument = i + 1;
            selectedPage = 1;
            return i + 1;
        }
    return 0;
}

/* Pages of a PDF file: the page objects ("/Type /Page" not followed by "s"). */
static int CountPages(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return -1;
    /* Page objects are looked for in the first 65535 bytes, so test files should stay small; the
       last byte is kept for the zero that strstr needs. */
    char buffer[1 << 16];
    size_t n = fread(buffer, 1, sizeof buffer - 1, file);
    fclose(file);
    buffer[n] = 0;
    int pages = 0;
    /* The search text has 11 characters, so at[11] is the one behind it: an "s" there means the
       page tree "/Type /Pages", which is no page. */
    for (const char* at = buffer; (at = strstr(at, "/Type /Page")) != NULL; at += 11)
        if (at[11] != 's')
            ++pages;
    return pages;
}

/* Runs when the library is unloaded or the program ends, so the log does not show up as a leak. */
__attribute__((destructor)) static void FreeLog(void)
{
    free(logText);
    logText = NULL;
    logLength = 0;
}

/* Gives an empty string before the first call. The pointer may become invalid with the next
   recorded call, as the log can move when it grows, so readers copy the text. */
EXPORT const char* FakeDplLog(void) { return logText ? logText : ""; }
/* Empties the text but keeps the memory for the next calls. */
EXPORT void FakeDplClearLog(void) { logLength = 0; if (logText) logText[0] = 0; }

EXPORT int DPLCreateLibrary(void) { Record("DPLCreateLibrary()"); return 1; }
EXPORT int DPLReleaseLibrary(int id) { Record("DPLReleaseLibrary(%d)", id); return 1; }

/* The result is the number of the new document, which starts with one page. */
EXPORT int DPLNewDocument(int id) { Record("DPLNewDocument(%d)", id); return NewDocument(1); }
EXPORT int DPLSetPageSize(int id, const char16_t* name)
{
    Record("DPLSetPageSize(%d, \"%s\")", id, Utf8(name));
    struct Document* d = Selected();
    /* Landscape is the one name that changes the size; after any other name the document keeps
       what it had, 595 x 842 when new. */
    if (d && strcmp(Utf8(name), "A4 Landscape") == 0) {
        d->width = 842;
        d->height = 595;
    }
    return 1;
}
EXPORT int DPLSetPageDimensions(int id, double w, double h)
{
    Record("DPLSetPageDimensions(%d, %g, %g)", id, w, h);
    struct Document* d = Selected();
    if (d) {
        d->width = w;
        d->height = h;
    }
    return 1;
}
EXPORT int DPLSetMeasurementUnits(int id, int u) { Record("DPLSetMeasurementUnits(%d, %d)", id, u); return 1; }
EXPORT int DPLSetOrigin(int id, int o) { Record("DPLSetOrigin(%d, %d)", id, o); return 1; }
EXPORT int DPLNewPage(int id)
{
    Record("DPLNewPage(%d)", id);
    struct Document* d = Selected();
    if (!d)
        return 0;
    /* The page is added at the end and becomes the selected one. */
    selectedPage = ++d->pages;
    return 1;
}
EXPORT int DPLPageCount(int id)
{
    Record("DPLPageCount(%d)", id);
    struct Document* d = Selected();
    return d ? d->pages : 0;
}
EXPORT int DPLSelectPage(int id, int page)
{
    Record("DPLSelectPage(%d, %d)", id, page);
    struct Document* d = Selected();
    /* A page outside the document leaves the selection unchanged. */
    if (!d || page < 1 || page > d->pages)
        return 0;
    selectedPage = page;
    return 1;
}
EXPORT int DPLSelectedPage(int id) { Record("DPLSelectedPage(%d)", id); return selectedPage; }
EXPORT double DPLPageWidth(int id)
{
    Record("DPLPageWidth(%d)", id);
    struct Document* d = Selected();
    return d ? d->width : 0;
}
EXPORT double DPLPageHeight(int id)
{
    Record("DPLPageHeight(%d)", id);
    struct Document* d = Selected();
    return d ? d->height : 0;
}
EXPORT int DPLSelectedDocument(int id) { Record("DPLSelectedDocument(%d)", id); return selectedDocument; }
EXPORT int DPLSelectDocument(int id, int doc)
{
    Record("DPLSelectDocument(%d, %d)", id, doc);
    if (doc < 1 || doc > kMaxDocuments || !documents[doc - 1].used)
        return 0;
    selectedDocument = doc;
    /* The page selected earlier in that document is not remembered. */
    selectedPage = 1;
    return 1;
}
EXPORT int DPLRemoveDocument(int id, int doc)
{
    Record("DPLRemoveDocument(%d, %d)", id, doc);
    if (doc < 1 || doc > kMaxDocuments || !documents[doc - 1].used)
        return 0;
    documents[doc - 1].used = 0;
    /* No other document takes its place: calls that need one return 0 until a document is selected
       or created. */
    if (selectedDocument == doc)
        selectedDocument = 0;
    return 1;
}
EXPORT int DPLLoadFromFile(int id, const char16_t* path, const char16_t* password)
{
    Record("DPLLoadFromFile(%d, \"%s\", \"%s\")", id, Utf8(path), Utf8(password));
    const int pages = CountPages(Utf8(path));
    /* A missing file (-1) and a file without page objects (0) both fail. The result is just 1 and
       not the document's number, so the caller has to ask DPLSelectedDocument for it. */
    return pages > 0 && NewDocument(pages) ? 1 : 0;
}
EXPORT int DPLMergeDocument(int id, int doc)
{
    Record("DPLMergeDocument(%d, %d)", id, doc);
    struct Document* d = Selected();
    /* Both documents must exist and be different. The source keeps its slot and its pages after
       the merge. */
    if (!d || doc < 1 || doc > kMaxDocuments || !documents[doc - 1].used || doc == selectedDocument)
        return 0;
    d->pages += documents[doc - 1].pages;
    return 1;
}
EXPORT int DPLSaveToFile(int id, const char16_t* path)
{
    Record("DPLSaveToFile(%d, \"%s\")", id, Utf8(path));
    struct Document* d = Selected();
    FILE* file = d ? fopen(Utf8(path), "wb") : NULL;
    if (!file)
        return 0;
    /* A line of text instead of a PDF: enough to see that a file was written, but no PDF tool can
       read it. */
    fprintf(file, "fake document of %d pages\n", d->pages);
    fclose(file);
    return 1;
}
EXPORT int DPLAddStandardFont(int id, int font) { Record("DPLAddStandardFont(%d, %d)", id, font); return 100 + font; }
EXPORT int DPLAddTrueTypeFont(int id, const char16_t* name, int embed)
{
    Record("DPLAddTrueTypeFont(%d, \"%s\", %d)", id, Utf8(name), embed);
    /* Each call gives a new number, even for the same name; avoiding a second registration is up
       to the caller. */
    return nextTrueTypeFont++;
}
EXPORT int DPLCompressFonts(int id, int c) { Record("DPLCompressFonts(%d, %d)", id, c); return 1; }
EXPORT int DPLSelectFont(int id, int font) { Record("DPLSelectFont(%d, %d)", id, font); return 1; }
EXPORT int DPLSetTextSize(int id, double size) { Record("DPLSetTextSize(%d, %g)", id, size); return 1; }
EXPORT int DPLSetTextColor(int id, double r, double g, double b)
{
    Record("DPLSetTextColor(%d, %g, %g, %g)", id, r, g, b);
    return 1;
}
EXPORT int DPLSetTextUnderline(int id, int u) { Record("DPLSetTextUnderline(%d, %d)", id, u); return 1; }
EXPORT double DPLGetTextWidth(int id, const char16_t* text)
{
    Record("DPLGetTextWidth(%d, \"%s\")", id, Utf8(text));
    double n = 0;
    /* 5 for each UTF-16 unit whatever the font and size, so expected widths can be worked out by
       hand: "Kapi" is 20. */
    for (; text && *text; ++text)
        ++n;
    return 5 * n;
}
EXPORT double DPLGetTextHeight(int id) { Record("DPLGetTextHeight(%d)", id); return 7; }
#ifndef FAKE_QUICKPDF_INCOMPLETE
/* Left out of the incomplete build, so that resolving this name fails there while the others are
   found. */
EXPORT int DPLDrawText(int id, double x, double y, const char16_t* text)
{
    Record("DPLDrawText(%d, %g, %g, \"%s\")", id, x, y, Utf8(text));
    return 1;
}
#endif
EXPORT int DPLSetLineColor(int id, double r, double g, double b)
{
    Record("DPLSetLineColor(%d, %g, %g, %g)", id, r, g, b);
    return 1;
}
EXPORT int DPLSetFillColor(int id, double r, double g, double b)
{
    Record("DPLSetFillColor(%d, %g, %g, %g)", id, r, g, b);
    return 1;
}
EXPORT int DPLSetLineWidth(int id, double w) { Record("DPLSetLineWidth(%d, %g)", id, w); return 1; }
EXPORT int DPLSetLineDash(int id, double d, double g) { Record("DPLSetLineDash(%d, %g, %g)", id, d, g); return 1; }
EXPORT int DPLDrawLine(int id, double x1, double y1, double x2, double y2)
{
    Record("DPLDrawLine(%d, %g, %g, %g, %g)", id, x1, y1, x2, y2);
    return 1;
}
EXPORT int DPLDrawBox(int id, double l, double t, double w, double h, int options)
{
    Record("DPLDrawBox(%d, %g, %g, %g, %g, %d)", id, l, t, w, h, options);
    return 1;
}
EXPORT int DPLDrawRoundedBox(int id, double l, double t, double w, double h, double r, int options)
{
    Record("DPLDrawRoundedBox(%d, %g, %g, %g, %g, %g, %d)", id, l, t, w, h, r, options);
    return 1;
}
EXPORT int DPLAddImageFromFile(int id, const char16_t* path, int options)
{
    Record("DPLAddImageFromFile(%d, \"%s\", %d)", id, Utf8(path), options);
    /* Opened just to see whether the file exists; its content plays no part. A failure uses up no
       image number. */
    FILE* file = fopen(Utf8(path), "rb");
    if (!file)
        return 0;
    fclose(file);
    return nextImage++;
}
EXPORT int DPLSelectImage(int id, int image) { Record("DPLSelectImage(%d, %d)", id, image); return 1; }
EXPORT int DPLDrawImage(int id, double l, double t, double w, double h)
{
    Record("DPLDrawImage(%d, %g, %g, %g, %g)", id, l, t, w, h);
    return 1;
}
EXPORT int DPLDrawQRCode(int id, double l, double t, double size, const char16_t* text, int e, int o)
{
    Record("DPLDrawQRCode(%d, %g, %g, %g, \"%s\", %d, %d)", id, l, t, size, Utf8(text), e, o);
    return 1;
}
EXPORT int DPLAddLinkToPage(int id, double l, double t, double w, double h, int page, double pos, int o)
{
    /* The target page is recorded without a check against the page count. */
    Record("DPLAddLinkToPage(%d, %g, %g, %g, %g, %d, %g, %d)", id, l, t, w, h, page, pos, o);
    return 1;
}
EXPORT int DPLAddLinkToWeb(int id, double l, double t, double w, double h, const char16_t* address, int o)
{
    Record("DPLAddLinkToWeb(%d, %g, %g, %g, %g, \"%s\", %d)", id, l, t, w, h, Utf8(address), o);
    return 1;
}
EXPORT int DPLNewOutline(int id, int parent, const char16_t* title, int page, double position)
{
    Record("DPLNewOutline(%d, %d, \"%s\", %d, %g)", id, parent, Utf8(title), page, position);
    /* The same result for each entry, so it cannot tell outline entries apart. */
    return 1;
}
/* Draws the selected document's page size in pale grey (230) with a black square of 20 x 20
 * points at 10, 10 points from the top left, at the resolution asked for. */
EXPORT int DPLRenderPageToDC(int id, double dpi, int page, void* dc)
{
    Record("DPLRenderPageToDC(%d, %g, %d)", id, dpi, page);
    struct Document* d = Selected();
    if (!dc || !d)
        return 0;
    /* The device context is taken as a cairo context, so callers must pass one. */
    cairo_t* cr = dc;
    /* A point is 1/72 inch: at 144 dpi the factor is 2, and the square lies at 20, 20 and is 40
       wide. */
    const double scale = dpi / 72;
    /* Saved and restored around the drawing, so that the caller's colour is not left black. */
    cairo_save(cr);
    /* The divisor is 255.0 because 230 / 255 in whole numbers would be 0, that is black. */
    cairo_set_source_rgb(cr, 230 / 255.0, 230 / 255.0, 230 / 255.0);
    cairo_rectangle(cr, 0, 0, d->width * scale, d->height * scale);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 10 * scale, 10 * scale, 20 * scale, 20 * scale);
    cairo_fill(cr);
    cairo_restore(cr);
    return 1;
}
