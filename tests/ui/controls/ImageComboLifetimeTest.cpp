// The image combo, the image list and the one-height combo box as the control factory leaves
// them: with their self-delete flag set, each object goes with its window.
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CBitmapCombo.h"
#include "ui/controls/CBitmapList.h"
#include "ui/controls/XComboBox.h"

namespace {

// Runs the same check on three control classes: destroying the window must also delete the C++
// object attached to it. The typed test creates a plain system window from the class name and
// style in WindowClass, attaches a heap-allocated Tracked object, sets m_autoDelete and destroys
// the window. Tracked's destructor reports the deletion through a bool that lives in the test
// body.
template <class Control>
class Tracked : public Control {
public:
    explicit Tracked(bool& deleted) : m_deleted(deleted) {}
    ~Tracked() override { m_deleted = true; }

private:
    // A reference to a flag outside the object, since the flag is read after the object is gone.
    bool& m_deleted;
};

// Declared without a body, so a type added to Controls without a specialisation here does not
// compile.
template <class Control>
struct WindowClass;
template <>
struct WindowClass<CBitmapCombo> {
    static constexpr const char* name = "ComboBox";
    static constexpr DWORD style = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
};
template <>
struct WindowClass<XComboBox> {
    static constexpr const char* name = "ComboBox";
    static constexpr DWORD style = CBS_DROPDOWNLIST;
};
template <>
struct WindowClass<CBitmapList> {
    static constexpr const char* name = "ListBox";
    static constexpr DWORD style = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
};

template <class Control>
class ImageComboLifetimeTest : public uitest::UiTest {};

using Controls = ::testing::Types<CBitmapCombo, XComboBox, CBitmapList>;
TYPED_TEST_SUITE(ImageComboLifetimeTest, Controls);

TYPED_TEST(ImageComboLifetimeTest, WithTheSelfDeleteFlagTheObjectGoesWithItsWindow)
{
    guitest::ProbeWnd parent;
    parent.CreateTop(RECT{0, 0, 300, 200});
    HWND window = ::CreateWindowEx(0, WindowClass<TypeParam>::name, "", WS_CHILD | WS_VISIBLE | WindowClass<TypeParam>::style,
                                   10, 10, 150, 100, parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(1012)),
                                   nullptr, nullptr);
    bool deleted = false;
    // On the heap, because the object deletes itself; control must not be used after
    // DestroyWindow.
    auto* control = new Tracked<TypeParam>(deleted);
    ASSERT_TRUE(control->SubclassWindow(window));
    control->m_autoDelete = true;
    ::DestroyWindow(window);
    EXPECT_TRUE(deleted);
}

} // namespace
