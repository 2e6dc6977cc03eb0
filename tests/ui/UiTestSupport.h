#pragma once
// The framework's tests on the off-screen host: the window system's fixture (test clock, host,
// fresh queue) with the framework's start as far as the tests need it: the program's resources
// and the framework's look tables installed. The tables are put back as they were after each
// test, so that a test may switch the theme or set single entries.
#include <array>

#include "platform/gui/WinResources.h"
#include "resources/GuiResources.h"
#include "tests/support/GuiTestSupport.h"
#include "ui/theme/UniLookTables.h"
#include "ui/theme/UniTables.h"

namespace uitest {

// The three tables as they are now, restored when the object goes.
class SavedUniTables {
public:
    SavedUniTables()
    {
        for (unsigned i = 0; i < UNI_OPTION_COUNT; ++i) m_options[i] = GetUniOption(i);
        for (unsigned i = 0; i < UNI_RESOURCE_ID_COUNT; ++i) m_ids[i] = GetUniResourceId(i);
        for (unsigned i = 0; i < UNI_COLOR_COUNT; ++i) m_colors[i] = GetUniColor(i);
    }
    ~SavedUniTables()
    {
        for (unsigned i = 0; i < UNI_OPTION_COUNT; ++i) SetUniOption(i, m_options[i]);
        for (unsigned i = 0; i < UNI_RESOURCE_ID_COUNT; ++i) SetUniResourceId(i, m_ids[i]);
        for (unsigned i = 0; i < UNI_COLOR_COUNT; ++i) SetUniColor(i, m_colors[i]);
    }
    SavedUniTables(const SavedUniTables&) = delete;
    SavedUniTables& operator=(const SavedUniTables&) = delete;

private:
    std::array<int, UNI_OPTION_COUNT> m_options;
    std::array<int, UNI_RESOURCE_ID_COUNT> m_ids;
    std::array<COLORREF, UNI_COLOR_COUNT> m_colors;
};

class UiTest : public guitest::GuiTest {
protected:
    UiTest()
    {
        platform::gui::InstallResources(&resources::GuiResources());
        InstallUniLookTables();
    }
    ~UiTest() override
    {
        SetLookTables(nullptr);
        platform::gui::InstallResources(nullptr);
    }

    SavedUniTables savedTables;
};

} // namespace uitest
