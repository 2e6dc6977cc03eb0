// GnuTLS's set-up at load skipped by the program (terminal/DeferredGnutlsInit.cpp), through a probe
// built like vek (programs/GnutlsInitProbe.cpp): the library finds the program's answer, not its own,
// and GnuTLS works once initialised explicitly, its destructor at exit included.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

TEST(DeferredGnutlsInit, GnutlsFindsTheProgramsAnswerAndWorksOnceInitialised)
{
    TempFolder folder;
    const std::string out = folder / "probe.txt";
    ASSERT_EQ(RunCommand({GNUTLS_INIT_PROBE, out}, true), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "skip=1 own=yes tls=ok");
}
