#pragma once
// One PDF file opened in the run-time PDF library, whose pages PDF-page items show.
// Without the library nothing is ever loaded. UI thread only.
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CDC;

struct PdfPageSource {
    // Unloads what is loaded, then opens the file; true when the library gave it an id.
    bool Load(const CString& path);
    void Unload();
    bool IsLoaded() const { return documentId != 0; }
    // The library's page count (of its selected document); 0 without a file.
    int GetPageCount() const;
    // Width and height of the first page in points (truncated); 0, 0 without a file.
    SIZE GetFirstPageSize() const;

    CString path;
    int documentId = 0;  // the library's document id, 0 = nothing loaded
};

// Draws the 1-based page of the library's selected document into the DC at that resolution
// (the DC's pixels from its top left); true when the library drew it.
bool RenderPdfPage(CDC* dc, int page, double dpi);
