#pragma once
// The framework's tables (UniTables.h) behind the bitmap toolkit's LookTables seam, so that the
// toolkit and the controls read one set of values. The framework's start installs them before
// any window exists; programs without the framework keep the toolkit's classic defaults.
#include "foundation/gui/LookTables.h"

class UniLookTables : public LookTables {
public:
    int GetOption(unsigned entry) const override;
    COLORREF GetColor(unsigned entry) const override;
    int GetResourceId(unsigned entry) const override;
};

// Installs the one process-wide UniLookTables with SetLookTables.
void InstallUniLookTables();
