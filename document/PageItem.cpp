/*
 * Gives every item field its start value. The constructor relies on this, as the plain number
 * fields have no initialisers, so a new field needs a line here.
 */
#include "document/PageItem.h"

void PageItem::Reset()
{
    type = PAGE_ITEM_NONE;
    rect = RECT {};
    pieEnd = POINT {};
    pieStart = POINT {};
    color = 0;
    text.Empty();
    fontFace = "Arial";
    fontSize = 10;
    bold = 0;
    textStyle = 0;
    escapement = 0;
    textFormat = 0;
    imageNumber = 0;
    penWidth = 1;
    penStyle = 0;
    rasterOperation = PAGE_SRCCOPY;
    pdfFile.Empty();
    pdfPage = 0;
    linkTargetPage = -1;
    webLink.Empty();
    outputFilter = PAGE_OUTPUT_ALL;
    modules.RemoveAll();
}
