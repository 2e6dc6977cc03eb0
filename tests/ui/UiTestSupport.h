#pragma once
// The framework's tests on the off-screen host: the window system's fixture (test clock, host,
// fresh queue) with the framework's start as far as the tests need it: the program's resources
// (with the tests' own dialog templates, tests/ui/resources/) and the framework's look tables
// installed. The tables are put back as they were after each test, so that a test may switch the
// theme or set single entries.
#include <array>
#include <initializer_list>

#include "platform/gui/WinResources.h"
#include "resources/GuiResources.h"
#include "foundation/translation/Translation.h"
#include "foundation/translation/TranslationTable.h"
#include "tests/support/GuiTestSupport.h"
#include "ui/theme/UniLookTables.h"
#include "ui/theme/UniTables.h"

namespace uitest {

// The templates of tests/ui/resources/, and those joined with the program's resources.
const platform::gui::ResourceTables& TestDialogResources();
const platform::gui::ResourceTables& UiResources();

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

// English (language 2) from a small language file of "German<TAB>English" rows while the object
// lives; German and an empty table afterwards.
class ScopedEnglish {
public:
    explicit ScopedEnglish(std::initializer_list<const char*> rows)
    {
        CStringArray lines;
        for (const char* row : rows) lines.Add(CString("item=") + row);
        SetCurrentLanguage(2);  // a language file of this form fills the current language's column
        GetTranslationTable().LoadLines(lines, "lang_vek_de.ini");
    }
    ~ScopedEnglish()
    {
        SetCurrentLanguage(0);
        GetTranslationTable().Clear();
    }
    ScopedEnglish(const ScopedEnglish&) = delete;
    ScopedEnglish& operator=(const ScopedEnglish&) = delete;
};

class UiTest : public guitest::GuiTest {
protected:
    explicit UiTest(SIZE screen = SIZE{640, 480}) : guitest::GuiTest(screen)
    {
        platform::gui::InstallResources(&UiResources());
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
