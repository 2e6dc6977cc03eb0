#pragma once
// A picture that image items of a page document refer to by number.
#include "document/Picture.h"
#include "platform/CString.h"
#include "platform/gui/gdi/CGdiObject.h"

struct PageImage {
    // Takes the next number of the process-wide count of image records (from 1).
    PageImage();
    PageImage(const PageImage&) = delete;
    PageImage& operator=(const PageImage&) = delete;

    // The picture as a bitmap for device contexts, made on first use: transparent parts lie
    // on white, as on paper. Null without a picture.
    CBitmap* GetBitmap();

    int number;
    int pdfImageIndex = 0;  // set while the document is written to PDF
    CString path;
    Picture picture;

private:
    CBitmap m_bitmap;
};
