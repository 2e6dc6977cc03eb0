// GnuTLS's initialisation at load skipped while the libraries load (terminal/DeferredGnutlsInit.cpp),
// through a probe built like vek (programs/GnutlsInitProbe.cpp): a library's constructor reads "1"
// unless the environment names a value of its own; from main() on the variable reads as the
// environment has it, the programs started get the environment unchanged, and GnuTLS works once
// initialised explicitly, its destructor at exit included.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace {

struct Case {
    const char* environment;  // the variable's setting for the probe, empty: not set
    const char* line;
};

TEST(DeferredGnutlsInit, LibrariesLoadWithoutGnutlsInitAndMainSeesTheEnvironmentAsGiven)
{
    const Case cases[] = {
        {"", "load=1 main=- environment=- tls=ok"},
        {"GNUTLS_NO_IMPLICIT_INIT=0", "load=0 main=0 environment=0 tls=ok"},
        {"GNUTLS_NO_IMPLICIT_INIT=1", "load=1 main=1 environment=1 tls=ok"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string out = folder / "probe.txt";
        std::vector<std::string> command{"env", "-u", "GNUTLS_NO_IMPLICIT_INIT"};
        if (*c.environment) command.emplace_back(c.environment);
        command.insert(command.end(), {GNUTLS_INIT_PROBE, out});
        ASSERT_EQ(RunCommand(command, true), 0) << c.environment;
        std::ifstream in(out);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, c.line) << c.environment;
    }
}

} // namespace
