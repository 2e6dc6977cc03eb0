// A one-line text in a box too narrow for it: smaller down to the base font, then cut with
// "..."; a text that fits, a box of several lines and a text with line breaks stay as they are.
#include "platform/gui/host/Snapshot.h"
#include "tests/ui/InkProbe.h"
#include "tests/ui/text/HtmlTextSupport.h"

namespace {

class MarkupFit : public uitest::MarkupWindowTest {
protected:
    // The control at (20, 30) in the size, painted.
    void Show(const char* text, SIZE box, int textSize = 240)
    {
        ctrl.m_textSize = textSize;
        Create(text);
        ctrl.SetWindowPos(nullptr, 0, 0, box.cx, box.cy, SWP_NOMOVE | SWP_NOZORDER);
        ctrl.RedrawWindow();
        host.Pump();
    }
    // The ink of the text inside the control, on its white ground.
    uitest::Ink InkInControl(SIZE box)
    {
        CDC* dc = parent.GetDC();
        const uitest::Ink ink = uitest::InkIn(*dc, RECT{kControl.left, kControl.top, kControl.left + box.cx, kControl.top + box.cy},
                                              0xFFFFFF);
        parent.ReleaseDC(dc);
        return ink;
    }
};

TEST_F(MarkupFit, AHeadingTooWideForItsBoxComesSmallerAndWhole)
{
    const SIZE box{200, 40};
    Show("<h1>Sonnenbank-/Ger\xE4testeuerung", box);
    EXPECT_EQ(ctrl.GetShownText(), "<h1>Sonnenbank-/Ger\xE4testeuerung") << "whole";
    EXPECT_LT(ctrl.GetShownTextSize(), 240);
    EXPECT_GE(ctrl.GetShownTextSize(), 90) << "not below the base font";
    EXPECT_LE(ctrl.m_measuredWidth, box.cx - 2 * ctrl.m_margin);
    EXPECT_LE(ctrl.m_measuredHeight, box.cy) << "one line";
    const uitest::Ink ink = InkInControl(box);
    EXPECT_GT(ink.count, 0);
    EXPECT_GT(ink.bounds.right - ink.bounds.left, box.cx / 2) << "no longer cut at the first word";
}

TEST_F(MarkupFit, ALinkTooWideEvenInTheBaseFontEndsInDots)
{
    const SIZE box{120, 24};
    Show("<h1><link>Pro Nutzung 1,50 EUR berechnen</link>", box);
    const CString shown = ctrl.GetShownText();
    EXPECT_EQ(shown.Right(10), "...</link>") << shown.GetString();
    EXPECT_EQ(shown.Left(14), "<h1><link>Pro ") << "it starts as the text does";
    EXPECT_EQ(ctrl.GetShownTextSize(), 90) << "the base font's size first";
    EXPECT_LE(ctrl.m_measuredWidth, box.cx - 2 * ctrl.m_margin);
    RECT link{};
    ASSERT_TRUE(ctrl.GetLinkRect(0, &link));
    EXPECT_LE(link.right, box.cx) << "the link, dots and all, stays in the box";
    EXPECT_EQ(link.top, 0) << "on the first line";
}

TEST_F(MarkupFit, WhatFitsOrMayWrapStaysAsItIs)
{
    const struct {
        const char* what;
        const char* text;
        SIZE box;
    } cases[] = {
        {"fits", "<h1>Sonnenbank", {300, 40}},
        {"a box of several lines wraps it", "<h1>Sonnenbank-/Ger\xE4testeuerung und mehr", {200, 160}},
        {"line breaks", "<h1>Sonnenbank-/Ger\xE4testeuerung<br>zweite Zeile", {200, 40}},
    };
    for (const auto& c : cases) {
        Show(c.text, c.box);
        EXPECT_EQ(ctrl.GetShownText(), c.text) << c.what;
        EXPECT_EQ(ctrl.GetShownTextSize(), 240) << c.what;
        ctrl.DestroyWindow();
    }
}

} // namespace
