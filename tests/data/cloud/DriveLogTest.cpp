/*
 * Checks that log entries lose their token, password and file contents while all other text stays
 * as it was. Tokens and file data are found by field name, the password by its value.
 */
#include "data/cloud/DriveLog.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/cloud/SecretMask.h"

namespace {

TEST(DriveLogMask, HidesPasswordTokenAndFileContents)
{
    struct Case {
        const char* entry;
        const char* masked;
    };
    // The byte count is the length of the encoded text, 4 for "QUJD". A value cut off before its
    // closing quote is masked to the end.
    const std::vector<Case> cases = {
        {"{\"token\":\"abc\",\"drive\":{\"id\":7}}", "{\"token\":\"****\",\"drive\":{\"id\":7}}"},
        {"{\"token\" : \"abc\"}", "{\"token\" : \"****\"}"},
        {"{\"token\":\"a\\\"b\",\"n\":1}", "{\"token\":\"****\",\"n\":1}"},
        {"{\"token\":\"abc", "{\"token\":\"****"},
        {"{\"token\":5,\"a\":{\"token\":\"abc\"}}", "{\"token\":5,\"a\":{\"token\":\"****\"}}"},
        {"{\"error\":\"token\"}", "{\"error\":\"token\"}"},
        {"{\"data64\":\"QUJD\",\"stamp\":\"2024-01-02\"}", "{\"data64\":\"...(4 Bytes)...\",\"stamp\":\"2024-01-02\"}"},
        {"{\"data64\":\"\"}", "{\"data64\":\"...(0 Bytes)...\"}"},
        {"<< 0 (12ms) ", "<< 0 (12ms) "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskDriveLogEntry(c.entry, "geheim"), c.masked) << c.entry;
}

TEST(DriveLogMask, HidesThePasswordAsTypedAndAsJsonWritesIt)
{
    // The quote and backslash make the typed and the JSON form differ, so both must be searched
    // for.
    const CString password = "so\"nne\\1";
    const CString entry = "   {\"password\":\"" + JsonStringForm(password) + "\"} and " + password;
    EXPECT_EQ(JsonStringForm(password), "so\\\"nne\\\\1");
    EXPECT_EQ(MaskDriveLogEntry(entry, password), "   {\"password\":\"****\"} and ****");
    EXPECT_EQ(MaskDriveLogEntry(entry, ""), entry);
}

} // namespace
