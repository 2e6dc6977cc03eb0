/*
 * Keeps the list font settings in function-local statics and returns references through which
 * callers change them.
 */
#include "foundation/gui/ListFontSettings.h"

ListFontSetting& ItemListFont()
{
    static ListFontSetting setting;
    return setting;
}

ListFontSetting& OwnerDataListFont()
{
    static ListFontSetting setting;
    return setting;
}

int& ListAverageCharWidth()
{
    static int width = -1;
    return width;
}
