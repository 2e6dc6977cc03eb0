// Every test of the terminal starts with the studio's shared options as a new run has them: none
// read from the member service, and the money texts in their defaults ("EUR", ","). A start-up or
// a reconnect in one test reads the service's options into process-wide state, which would
// otherwise decide what the tests after it show.
#include <gtest/gtest.h>

#include "devices/webapi/CloudOptions.h"
#include "foundation/text/MoneyText.h"

namespace {

class StudioOptionsReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        ResetCloudOptionsForTesting();
        GetCurrencyCode() = "EUR";
        GetDecimalSeparator() = ",";
    }
};

const bool g_installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new StudioOptionsReset);
    return true;
}();

} // namespace
