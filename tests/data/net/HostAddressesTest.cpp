/*
 * Checks which texts count as numeric addresses, that such a text is returned unchanged as the one
 * address, and how names resolve.
 */
#include "data/net/HostAddresses.h"

#include <gtest/gtest.h>

namespace {

TEST(HostAddresses, NumericAddressesAreTheirOwnAnswerAndNamesAreLookedUp)
{
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {
        {"127.0.0.1", true}, {"::1", true}, {"fe80::1", true}, {"[::1]", false},
        {"127.0.0.256", false}, {"1.2.3", false}, {"localhost", false}, {"", false},
    };
    // Brackets, an octet above 255 and a three-part address all make a text non-numeric.
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumericAddress(c.text), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_EQ(AddressesOfHost(c.text), std::vector<std::string> {c.text});
        }
    }
    const std::vector<std::string> local = AddressesOfHost("localhost");
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(local.front(), "127.0.0.1") << "IPv4 first";
    // The top-level domain "invalid" is reserved, so this lookup has to fail.
    EXPECT_TRUE(AddressesOfHost("name.invalid").empty());
    EXPECT_TRUE(AddressesOfHost("").empty());
}

} // namespace
