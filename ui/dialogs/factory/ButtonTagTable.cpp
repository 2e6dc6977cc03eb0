/*
 * Finds the tag at the start of a dialog item's caption and puts the matching control object on
 * that item. FindButtonTag picks the row and cuts off the tag; the row's set-up function then gets
 * the item, the rest of the caption and a variant number, by which several tags share one
 * function. The set-ups follow one pattern: create the object, hand it to TakeOverDialogItem with
 * a lambda that attaches it, and stop with false when that fails. Colours and text mostly follow
 * after the attach.
 */
#include "ui/dialogs/factory/ButtonTagTable.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>

#include "foundation/gui/CNewBitmapX.h"
#include "foundation/gui/DpiScaling.h"
#include "foundation/text/TextHelpers.h"
#include "ui/controls/CButtonBar.h"
#include "ui/controls/CaptionMarkers.h"
#include "ui/controls/CImagelistButton.h"
#include "ui/controls/CLineCtrl.h"
#include "ui/controls/CTextWnd.h"
#include "ui/controls/groups/CNewGroupList.h"
#include "ui/controls/input/CMyTabCtrl.h"
#include "ui/controls/input/CNewSpinCtrl.h"
#include "ui/controls/options/CColoredButton.h"
#include "ui/controls/options/COptionCtrl.h"
#include "ui/controls/options/XToggleCtrl.h"
#include "ui/dialogs/factory/ColourWords.h"
#include "ui/dialogs/factory/ControlFactory.h"
#include "ui/dialogs/select/XDropDownCtrl.h"
#include "ui/lists/CColumnWnd.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/text/CNewHtmlCtrl.h"
#include "ui/text/CNewTextCtrl.h"
#include "ui/theme/CommandImageMap.h"
#include "ui/theme/UniTables.h"

namespace {

// "<group>": the group list keeps the caption.
bool SetUpGroupList(ControlFactoryItem& item, const CString&, int)
{
    ::SendMessage(item.hwnd, BM_SETSTYLE, LOWORD(item.style) | BS_OWNERDRAW, TRUE);
    auto list = std::make_unique<CNewGroupList>();
    list->m_autoDelete = TRUE;
    return TakeOverDialogItem(std::move(list), [&](CNewGroupList& c) { return c.SubclassDlgItem(item.id, item.dialog); });
}

bool SetUpHtml(ControlFactoryItem& item, const CString& rest, int)
{
    auto html = std::make_unique<CNewHtmlCtrl>();
    html->m_font = *item.font;
    html->m_selfDelete = TRUE;
    // The move below empties html, so the reference is taken first and everything after the attach
    // goes through it. It is used only when the hand-over succeeded. The other set-ups that go on
    // after the attach do the same.
    CNewHtmlCtrl& control = *html;
    if (!TakeOverDialogItem(std::move(html), [&](CNewHtmlCtrl& c) { return SubclassWithVScroll(c, item.id, item.dialog); }))
        return false;
    control.m_background = item.background;
    control.m_textColor = item.text;
    // Gives the control the caption without its tag.
    control.SetWindowText(rest);
    return true;
}

// The option list keeps its caption; its images are resource-id entry 13's.
bool SetUpOptionList(ControlFactoryItem& item, const CString&, int)
{
    constexpr unsigned kImagesEntry = 13;
    ::SendMessage(item.hwnd, BM_SETSTYLE, LOWORD(item.style) | BS_OWNERDRAW, TRUE);
    auto list = std::make_unique<COptionCtrl>();
    list->m_selfDelete = TRUE;
    list->m_background = item.background;
    COptionCtrl& control = *list;
    if (!TakeOverDialogItem(std::move(list), [&](COptionCtrl& c) { return SubclassWithVScroll(c, item.id, item.dialog); }))
        return false;
    control.m_imageBitmapId = static_cast<UINT>(GetUniResourceId(kImagesEntry));
    return true;
}

bool SetUpColouredButton(ControlFactoryItem& item, const CString& rest, int)
{
    auto button = std::make_unique<CColoredButton>();
    button->m_selfDelete = TRUE;
    CColoredButton& control = *button;
    if (!TakeOverDialogItem(std::move(button), [&](CColoredButton& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    control.SetWindowText(rest);
    // The function gets only the control and not the caption, so it runs after the text is set.
    ApplyColourWord(control);
    return true;
}

// The labels come from the item's text, so it holds the rest before the toggle attaches.
bool SetUpToggle(ControlFactoryItem& item, const CString& rest, int)
{
    ::SetWindowText(item.hwnd, rest);
    auto toggle = std::make_unique<XToggleCtrl>();  // owned by its window from construction
    XToggleCtrl& control = *toggle;
    if (!TakeOverDialogItem(std::move(toggle), [&](XToggleCtrl& c) { return c.AttachDlgItem(item.id, item.dialog); }))
        return false;
    control.m_background = item.background;
    control.m_textColor = item.text;
    return true;
}

// "<text>" boxes and "<head>" headings (variant 1).
bool SetUpTextBox(ControlFactoryItem& item, const CString& rest, int variant)
{
    const bool heading = variant == 1;
    auto box = std::make_unique<CNewTextCtrl>();
    box->m_logFont = *item.font;
    box->m_autoDelete = true;
    CNewTextCtrl& control = *box;
    if (!TakeOverDialogItem(std::move(box), [&](CNewTextCtrl& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    if (heading) {
        control.m_background = item.options->accentBackground;
        control.m_textColor = item.options->accentText;
        control.m_indent = 10;
        // A heading without any markup gets the large font: "Network" becomes "<big>Network",
        // while "<b>Network</b>" contains a "<" and keeps its own markup.
        control.SetWindowText(rest.Find('<') < 0 ? "<big>" + rest : rest);
    } else {
        control.m_background = item.TransparentOutside();
        control.m_textColor = item.text;
        control.SetWindowText(rest);
    }
    return true;
}

// The forms of the markup text control, by variant.
struct MarkupTextForm {
    // No form sets both bottom and vCenter; <htext> sets neither.
    bool bottom;
    bool vCenter;
    int symbolEntry;  // resource-id entry of the symbol strip; -1 none
    int symbolSize;   // 0: the control's own
};

// Indexed directly by the variant, without a range check: the order must match the variants 0 to 6
// that the rows of kRows pass to SetUpMarkupText, and a new variant needs a form here.
constexpr MarkupTextForm kMarkupTextForms[] = {
    {false, false, -1, 0},  // <htext>
    {true, false, -1, 0},   // <btext>
    {false, true, -1, 0},   // <ctext>
    {false, true, 8, 0},    // <itext>
    {false, true, 3, 16},   // <stext>
    {false, true, 6, 16},   // <xtext>
    {false, true, 15, 24},  // <ptext>
};

// "sym:" and digits at the text's start set the symbol index; the text is what follows.
CString TakeSymbol(const CString& rest, int& symbolIndex)
{
    // The prefix is matched in any case. "sym:12Open" sets the index to 12 and returns "Open"; a
    // caption without the prefix comes back whole and leaves the index alone.
    if (!StartsWithNoCase(rest.str(), "sym:")) return rest;
    const char* digits = rest.GetString() + 4;
    const char* end = digits;
    while (std::isdigit(static_cast<unsigned char>(*end))) ++end;
    // Without digits the index keeps its value, but the prefix is still dropped: "sym:Open"
    // returns "Open".
    if (end > digits) {
        const long value = std::strtol(digits, nullptr, 10);  // saturates at LONG_MAX
        symbolIndex = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    }
    // Nothing is trimmed behind the number: "sym:12 Open" gives " Open" with its blank.
    return CString(end);
}

bool SetUpMarkupText(ControlFactoryItem& item, const CString& rest, int variant)
{
    const MarkupTextForm& form = kMarkupTextForms[variant];
    auto text = std::make_unique<CHtmlTextCtrl>();
    text->m_bottom = form.bottom;
    text->m_vCenter = form.vCenter;
    // With -1 the control keeps the symbol bitmap it was constructed with.
    if (form.symbolEntry >= 0) text->m_symbolBitmapId = static_cast<UINT>(GetUniResourceId(form.symbolEntry));
    if (form.symbolSize) text->m_symbolSize = form.symbolSize;
    text->m_font = *item.font;
    text->m_selfDelete = TRUE;
    CHtmlTextCtrl& control = *text;
    if (!TakeOverDialogItem(std::move(text), [&](CHtmlTextCtrl& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    control.m_background = item.TransparentOutside();
    control.m_textColor = item.text;
    // The argument is evaluated before the call, so the symbol index is already in place when the
    // control receives its text.
    control.SetWindowText(TakeSymbol(rest, control.m_symbolIndex));
    return true;
}

bool SetUpButtonBar(ControlFactoryItem& item, const CString& rest, int)
{
    auto bar = std::make_unique<CButtonBar>();
    bar->m_selfDelete = TRUE;
    CButtonBar& control = *bar;
    if (!TakeOverDialogItem(std::move(bar), [&](CButtonBar& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    control.m_routeToFrame = item.options->pageFlag;
    control.SetWindowText(rest);
    // SplitCaption takes no argument and works on the control itself, so the text must be set
    // first. An empty rest is not split.
    if (!rest.IsEmpty()) control.SplitCaption();
    return true;
}

// "<img>" (variant 0) and "<imgbt>", a command's image (variant 1).
bool SetUpImageButton(ControlFactoryItem& item, const CString&, int variant)
{
    const bool command = variant == 1;
    auto button = std::make_unique<CImagelistButton>();
    // Only a command button gets its images here; for <img> the bitmap id and the image index stay
    // as the control's constructor left them. The rest of the caption is unused in both variants.
    if (command) {
        button->m_imageBitmapId = GetUniOption(UNI_OPTION_STYLE) == UNI_STYLE_TOUCH_FLAT
                                      ? ID_COMMAND_IMAGES_COLOR
                                      : static_cast<UINT>(GetUniResourceId(7));
        button->m_handCursor = TRUE;
    }
    button->m_selfDelete = TRUE;
    CImagelistButton& control = *button;
    if (!TakeOverDialogItem(std::move(button), [&](CImagelistButton& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    control.m_background = item.background;
    if (command) {
        // The image follows from the item's control id, so a <imgbt> item must carry the id of the
        // command it stands for.
        control.SetImageIndex(GetCommandImage(item.id));
        // Images are treated as square: only the scaled width is passed on, from 24 here and from
        // 32 for <img>.
        control.SetImageSize(ScaleSizeForDpi(24, 24).cx);
        control.m_alignment = CImagelistButton::kAlignVCenter;
    } else {
        control.SetImageSize(ScaleSizeForDpi(32, 32).cx);
    }
    return true;
}

// "<spin>": outside pages the pair's own size.
bool SetUpSpin(ControlFactoryItem& item, const CString&, int)
{
    auto spin = std::make_unique<CNewSpinCtrl>();
    spin->m_selfDelete = TRUE;
    CNewSpinCtrl& control = *spin;
    if (!TakeOverDialogItem(std::move(spin), [&](CNewSpinCtrl& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    // On a page the item keeps the size it already has. The two zeros are no position, since
    // SWP_NOMOVE makes the call ignore them.
    if (!item.options->pageFlag)
        control.SetWindowPos(nullptr, 0, 0, 2 * CNewSpinCtrl::kImageSize, CNewSpinCtrl::kImageSize,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// "<colwnd>" and "<colwnd2>" (variant 1, not aligned): the strip, joined with its list view when
// one waits for it, else waiting for the next list.
bool SetUpColumnStrip(ControlFactoryItem& item, const CString&, int variant)
{
    auto strip = std::make_unique<CColumnWnd>();
    strip->m_autoDelete = TRUE;
    CColumnWnd& control = *strip;
    if (!TakeOverDialogItem(std::move(strip), [&](CColumnWnd& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    control.SetWindowText("");
    // A pair comes back only when a list was already waiting; otherwise the strip is remembered in
    // item.strips. Strip and list can therefore be set up in either order.
    if (auto pair = item.strips->AddStrip(item.hwnd, variant == 1)) JoinColumnStrip(*pair);
    return true;
}

// "<tab>": the tabs are the parts of the rest; joins the mouse hook.
bool SetUpTabStrip(ControlFactoryItem& item, const CString& rest, int)
{
    auto tabs = std::make_unique<CMyTabCtrl>();
    tabs->m_selfDelete = TRUE;
    CMyTabCtrl& control = *tabs;
    if (!TakeOverDialogItem(std::move(tabs), [&](CMyTabCtrl& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    control.m_background = item.background;
    control.m_selectedText = item.text;
    control.SetWindowText(rest);
    return true;
}

// "<textwnd>" (variant 0), "<bluewnd>" (1) and "<headwnd>" (2).
bool SetUpTextWindow(ControlFactoryItem& item, const CString& rest, int variant)
{
    constexpr unsigned kHeadBackground = 50, kHeadText = 59, kImagesEntry = 3;
    auto window = std::make_unique<CTextWnd>();
    window->m_selfDelete = TRUE;
    CTextWnd& control = *window;
    if (!TakeOverDialogItem(std::move(window), [&](CTextWnd& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    CString text = rest;
    // Variant 0 goes through neither branch and keeps the control's own colours. The light blue
    // and black of <bluewnd> are fixed, while <headwnd> takes its two colours from the colour
    // table.
    if (variant == 1) {
        control.m_background = RGB(192, 220, 255);
        control.m_textColor = RGB(0, 0, 0);
    } else if (variant == 2) {
        control.m_background = GetUniColor(kHeadBackground);
        control.m_textColor = GetUniColor(kHeadText);
        // The tag is cut out of the local copy, as rest is const: "<headwnd><b>Users" shows a bold
        // "Users". In the other two variants a leading "<b>" stays in the text.
        control.m_bold = RemoveLeadingTagNoCase(text, "<b>");
    }
    control.SetImageBitmap(static_cast<UINT>(GetUniResourceId(kImagesEntry)));
    control.SetWindowText(text);
    SetBorderStyle(&control, variant == 2 ? 0 : WS_BORDER);
    return true;
}

// A line width after the tag: its leading decimal number (0 when it has none), held to the int's range.
int LineWidthOf(const CString& rest)
{
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number: " 3px" gives 3, "x3" gives 0.
    const long value = std::strtol(rest.GetString(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// "<line>" (variant 0) and "<grayline>" (1).
bool SetUpLine(ControlFactoryItem& item, const CString& rest, int variant)
{
    auto line = std::make_unique<CLineCtrl>();
    line->m_selfDelete = TRUE;
    line->m_background = item.background;
    if (variant == 1) {
        line->m_lineColor = RGB(220, 220, 220);
        line->m_lineWidth = 1;
    }
    // Comes after the variant's preset so that a number in the caption wins: "<grayline>4" is 4
    // wide, "<grayline>" stays at 1, and "<line>" alone keeps the control's own width. A rest that
    // is not empty but has no number sets 0.
    if (!rest.IsEmpty()) line->m_lineWidth = LineWidthOf(rest);
    CLineCtrl& control = *line;
    if (!TakeOverDialogItem(std::move(line), [&](CLineCtrl& c) { return c.SubclassDlgItem(item.id, item.dialog); }))
        return false;
    // Removes the tag and the width, which are instructions and not text to show.
    control.SetWindowText("");
    return true;
}

// "<dropdown>": the rest is the text; the control paints itself.
bool SetUpDropDown(ControlFactoryItem& item, const CString& rest, int)
{
    ::SetWindowText(item.hwnd, rest);
    ::SendMessage(item.hwnd, BM_SETSTYLE, LOWORD(item.style) | BS_OWNERDRAW, TRUE);
    auto dropDown = std::make_unique<XDropDownCtrl>();  // owned by its window from construction
    return TakeOverDialogItem(std::move(dropDown), [&](XDropDownCtrl& c) { return c.AttachDlgItem(item.id, item.dialog) != FALSE; });
}

// Rows without a set-up wait for their control (see the header).
constexpr ButtonTagRow kRows[] = {
    {"<group>", "CNewGroupList", SetUpGroupList, 0, false},
    {"<optionctrl>", "COptionCtrl", SetUpOptionList, 0, false},
    {"<html>", "CNewHtmlCtrl", SetUpHtml, 0, false},
    {"<text>", "CNewTextCtrl", SetUpTextBox, 0, false},
    {"<colored>", "CColoredButton", SetUpColouredButton, 0, false},
    {"<xtoggle>", "XToggleCtrl", SetUpToggle, 0, false},
    {"<htext>", "CHtmlTextCtrl", SetUpMarkupText, 0, false},
    {"<btext>", "CHtmlTextCtrl", SetUpMarkupText, 1, false},
    {"<ctext>", "CHtmlTextCtrl", SetUpMarkupText, 2, false},
    {"<itext>", "CHtmlTextCtrl", SetUpMarkupText, 3, false},
    {"<stext>", "CHtmlTextCtrl", SetUpMarkupText, 4, false},
    {"<xtext>", "CHtmlTextCtrl", SetUpMarkupText, 5, false},
    {"<ptext>", "CHtmlTextCtrl", SetUpMarkupText, 6, false},
    {"<colwnd>", "CColumnWnd", SetUpColumnStrip, 0, false},
    {"<colwnd2>", "CColumnWnd", SetUpColumnStrip, 1, false},
    {"<head>", "CNewTextCtrl", SetUpTextBox, 1, false},
    {"<tab>", "CMyTabCtrl", SetUpTabStrip, 0, false},
    {"<textwnd>", "CTextWnd", SetUpTextWindow, 0, false},
    {"<bluewnd>", "CTextWnd", SetUpTextWindow, 1, false},
    {"<headwnd>", "CTextWnd", SetUpTextWindow, 2, false},
    {"<buttonbar>", "CButtonBar", SetUpButtonBar, 0, false},
    {"<line>", "CLineCtrl", SetUpLine, 0, false},
    {"<grayline>", "CLineCtrl", SetUpLine, 1, false},
    {"<img>", "CImagelistButton", SetUpImageButton, 0, false},
    {"<imgbt>", "CImagelistButton", SetUpImageButton, 1, false},
    {"<spin>", "CNewSpinCtrl", SetUpSpin, 0, true},
    {"<dropdown>", "XDropDownCtrl", SetUpDropDown, 0, false},
};

} // namespace

// The span points into a constant array of static lifetime, so callers may keep it and the row
// pointers from FindButtonTag.
std::span<const ButtonTagRow> ButtonTagRows() { return kRows; }

// rest is written only on a match; with a null result it still holds what the caller put there.
const ButtonTagRow* FindButtonTag(const CString& caption, CString& rest)
{
    const std::string_view text = caption.str();
    for (const ButtonTagRow& row : kRows) {
        const std::string_view tag = row.tag;
        // Each tag includes its closing ">", so no tag is the start of another: "<text>" does not
        // match "<textwnd>Info", and the order of the rows does not affect the result.
        if (!StartsWithNoCase(text, tag)) continue;
        // Such a tag must be the entire caption: "<spin>" matches, but "<spin>5" is passed over
        // and, as no other row fits, gives null.
        if (row.wholeCaption && text.size() != tag.size()) continue;
        // The cut uses the tag's length, so the caption's own spelling does not matter:
        // "<HTEXT>sym:3Save" finds the row of "<htext>" with the rest "sym:3Save", from which
        // SetUpMarkupText takes symbol 3 and the text "Save".
        rest = caption.Mid(static_cast<int>(tag.size()));
        return &row;
    }
    return nullptr;
}
