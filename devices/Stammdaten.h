#pragma once
// The terminal's settings: typed accessors for its own keys on the settings store. Built
// where it is needed, like CUniStammdaten, on any thread.
#include "foundation/CUniStammdaten.h"

class Stammdaten : public CUniStammdaten {
public:
    using CUniStammdaten::CUniStammdaten;

    // The web API account, kept in "GLOBAL" ("user", "pw") in the scrambled form; the plain
    // texts, empty when not set.
    CString GetUser();
    CString GetPw();
    void SetUser(const CString& user);
    void SetPw(const CString& password);
};
