#pragma once
// GnuTLS comes into the program only as a dependency of libraries that initialise it themselves
// before they use it; its own initialisation at load (its whole global set-up) is skipped while
// the program loads, see DeferredGnutlsInit.cpp.

// Called first in main(): from here on the environment reads as it is.
void EndDeferredGnutlsInit();
