#pragma once
// What differs between the maker's products that share the framework. The application
// fills it once at the very start of its initialisation, before any framework part reads
// it; afterwards it is only read, from any thread.
#include "platform/CString.h"
#include "platform/WinTypes.h"

struct ProductDescriptor {
    CString languageFile = "lang_mylib.ini"; // translation file (see TranslationTable)
    CString registryKey = "Nubilo";           // company key of the application profile
    CString productCode;                      // short product name ("vek")
    DWORD interfaceStyle = 0;                 // the framework's first display option
    // 0: the portal's brand is shown; above 0: the maker's brand replaces it; above 1: the
    // maker's own servers are used.
    DWORD edition = 0;
    CString versionProductId;                 // product id of the update's version query
    // String resource whose text is the program's version number ("132"): the update compares
    // the newest version with it.
    UINT versionResource = 29040;
    BOOL automaticUpdate = FALSE;             // updates may install in the background
    CString installerFileName;                // the installer's name on the download path
    BOOL offlineMode = FALSE;                 // the product may work on offline, restricted
    UINT aboutPicture = 24589;                // bitmap of the about box; 0: none
};

// The process-wide descriptor, built with the framework's defaults on first use.
ProductDescriptor& GetProductDescriptor();
