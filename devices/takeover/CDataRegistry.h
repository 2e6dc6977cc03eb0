#pragma once
// The global options of the sibling product that the takeover uses, from section "GLOBAL"
// of its "data.ini" in its data folder. A missing file or key reads as 0.
#include "devices/takeover/CKovelReg.h"

namespace Corvan {

class CDataRegistry : public CKovelReg {
public:
    CDataRegistry();

    // "RelaisZutritt": non-zero when free uses are counted per week.
    int GetRelaisZutritt();
    // "GetraenkePreis": the drinks price in currency units ("1.5"), read as C's atof reads.
    double GetGetraenkePreis();
    // "GetraenkeBerechnen": non-zero when drinks are charged.
    int GetGetraenkeBerechnen();

private:
    CString ReadGlobal(const char* key);
};

// atof in the "C" locale, whatever locale the process runs in: leading blanks, a sign,
// digits with "." as decimal point and an exponent; 0.0 when no number starts the text, and
// 0.0 too for infinities and NaN.
double ReadLeadingDouble(const char* text);

} // namespace Corvan
