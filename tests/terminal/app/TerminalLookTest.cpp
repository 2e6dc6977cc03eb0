// The terminal's descriptor and look: what the framework reads of them once the terminal set them.
#include <gtest/gtest.h>

#include "foundation/gui/ListFontSettings.h"
#include "foundation/gui/LookTables.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/translation/TranslationTable.h"
#include "terminal/app/TerminalLook.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// Fills the product descriptor and applies the terminal's look, then reads both back through the
// framework's own getters. The two calls write to process-wide tables, so the checks after them
// see what any dialog or list would see.
class TerminalLookTest : public uitest::UiTest {};

TEST_F(TerminalLookTest, TouchStyleWithTheTerminalsStripsColoursAndLanguages)
{
    FillTerminalDescriptor();
    const ProductDescriptor& descriptor = GetProductDescriptor();
    EXPECT_EQ(descriptor.languageFile, "lang_vek_de.ini");
    EXPECT_EQ(descriptor.registryKey, "KovelSoftware");
    EXPECT_EQ(descriptor.edition, 2u);
    EXPECT_FALSE(descriptor.automaticUpdate);
    EXPECT_EQ(descriptor.installerFileName, "vekupd.exe");

    ApplyTerminalLook();
    // Each pair is an option's entry number and the value expected there, so {2, 120} means that
    // entry 2 reads 120.
    struct { unsigned entry; int value; } options[] = {{0, 1}, {1, 2}, {2, 120}, {4, 1}, {6, 2}, {7, 0}};
    for (const auto& option : options)
        EXPECT_EQ(GetUniOption(option.entry), option.value) << "option " << option.entry;
    EXPECT_EQ(GetLookTables().GetOption(LOOK_OPTION_STYLE), 2) << "the drawing toolkit reads the same tables";
    EXPECT_EQ(GetUniResourceId(13), 24700);
    EXPECT_EQ(GetUniResourceId(8), 24701);
    // A COLORREF holds blue, green and red from the high byte down: 0x1E140A is red 10, green 20,
    // blue 30.
    EXPECT_EQ(GetUniColor(26), COLORREF(0x1E140A));
    EXPECT_EQ(GetUniColor(27), COLORREF(0xFFFFFF));
    for (const ListFontSetting* family : {&ItemListFont(), &OwnerDataListFont()}) {
        EXPECT_EQ(family->pointSize, 100);
        EXPECT_EQ(family->rowSpacing, 9);
    }
    // Indexed by language number, so it needs one entry for each language up to kLanguageCount.
    const bool offered[] = {true, true, true, true, true, false, false};
    for (int language = 0; language < TranslationTable::kLanguageCount; ++language)
        EXPECT_EQ(GetTranslationTable().IsLanguageEnabled(language), offered[language]) << "language " << language;
}

} // namespace
