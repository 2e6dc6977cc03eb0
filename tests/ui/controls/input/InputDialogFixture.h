#pragma once
// The input controls' dialog (template 61150) made by the control factory with option entry 14,
// as a framework dialog starts: a tab strip, three framed edits (2302 without a 3-D edge, 2303
// disabled), a multi-line edit, an enabled and a disabled spin; the panel colours of its own.
#include <gtest/gtest.h>

#include "platform/gui/host/Snapshot.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/TestDialog.h"
#include "ui/dialogs/factory/ControlFactory.h"

namespace uitest {

constexpr UINT kInputDialog = 61150;
constexpr int kNameEdit = 2301, kFeeEdit = 2302, kCabinEdit = 2303, kNotesEdit = 2304;
constexpr int kTabStrip = 2310, kSpin = 2320, kDisabledSpin = 2321;

class InputDialogTest : public UiTest {
protected:
    InputDialogTest()
    {
        SetUniOption(14, 1);
        InstallControlFactory();
    }
    ~InputDialogTest() override { SetControlFactory(nullptr); }

    void Open()
    {
        ASSERT_TRUE(dialog.Create(kInputDialog));
        dialog.ShowWindow(SW_SHOW);
        host.Pump();
    }
    template <class Control>
    Control* Object(int id) const
    {
        return dynamic_cast<Control*>(CWnd::FromHandlePermanent(dialog.Item(id)));
    }
    // A pixel of a control as the window system shows it, in its window coordinates.
    COLORREF Pixel(int id, int x, int y) const { return platform::gui::WindowPixel(dialog.Item(id), x, y); }
    CRect WindowRect(int id) const
    {
        CRect r;
        ::GetWindowRect(dialog.Item(id), &r);
        return r;
    }

    static constexpr COLORREF kPanel = 0xF8F0E8, kPanelText = 0x102030;
    // The dialog takes its colours when it is constructed.
    bool colours = (SetUniColor(4, kPanel), SetUniColor(5, kPanelText), true);
    TestDialog dialog{kInputDialog};
};

} // namespace uitest
