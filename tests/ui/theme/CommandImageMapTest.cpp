// The map from command ids to command images.
#include <gtest/gtest.h>

#include "ui/theme/CommandImageMap.h"

namespace {

// Checks the lookup table that all callers in the process share, which is why the fixture empties
// it before and after each test. Entries are stored with SetCommandImage and read back with
// GetCommandImage, where -1 means not found.
class CommandImageMapTest : public ::testing::Test {
protected:
    CommandImageMapTest() { ResetCommandImagesForTests(); }
    ~CommandImageMapTest() override { ResetCommandImagesForTests(); }
};

TEST_F(CommandImageMapTest, LooksUpByCommandAndReplacesInPlace)
{
    EXPECT_EQ(GetCommandImage(53288), -1) << "empty at first use";
    SetCommandImage(53262, 0);
    SetCommandImage(53288, 32);
    SetCommandImage(53301, 19);
    EXPECT_EQ(GetCommandImage(53262), 0) << "image 0 is an image";
    EXPECT_EQ(GetCommandImage(53288), 32);
    SetCommandImage(53288, 9);
    EXPECT_EQ(GetCommandImage(53288), 9);
    EXPECT_EQ(GetCommandImage(53301), 19);
    EXPECT_EQ(GetCommandImage(0), -1) << "0 marks the free entries";
    // Storing -1 does not remove an entry: the lookup then gives 65535 and not the -1 for a
    // missing one.
    SetCommandImage(53290, -1);
    EXPECT_EQ(GetCommandImage(53290), 0xFFFF) << "16 bits, not sign-extended";
}

TEST_F(CommandImageMapTest, IdsOutsideSixteenBitsAreNeitherStoredNorFound)
{
    SetCommandImage(5, 1);
    // The low half of 0x10005 is 5, so a shortened id would overwrite image 1 with 2.
    SetCommandImage(0x10005, 2);
    SetCommandImage(0x10000, 3);
    EXPECT_EQ(GetCommandImage(5), 1) << "an id above 65535 does not land on its low half";
    EXPECT_EQ(GetCommandImage(0x10005), -1);
    EXPECT_EQ(GetCommandImage(0x10000), -1);
}

TEST_F(CommandImageMapTest, AFullMapIgnoresNewCommandsButStillReplaces)
{
    // Takes up all 300 places with distinct ids.
    for (UINT id = 1; id <= 300; ++id) SetCommandImage(id, static_cast<int>(id % 7));
    SetCommandImage(301, 5);
    EXPECT_EQ(GetCommandImage(301), -1) << "the 301st distinct id";
    EXPECT_EQ(GetCommandImage(300), 300 % 7);
    SetCommandImage(150, 42);
    EXPECT_EQ(GetCommandImage(150), 42);
}

} // namespace
