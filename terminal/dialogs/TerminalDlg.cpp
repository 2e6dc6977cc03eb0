/*
 * Lets staff pick the background picture, switch between dark and white text, type the idle text
 * and tick autostart. The tick and the text pass through DoDataExchange. Picture and colour have
 * no control that holds their value, so their handlers write m_pictureName and m_textColor at once
 * and then refresh through ShowPreview or ShowColorText. Both fields therefore keep the new values
 * even after Cancel, and a caller may use them only after IDOK.
 */
#include "terminal/dialogs/TerminalDlg.h"

#include "devices/desktop/TerminalType.h"
#include "foundation/system/FileDialogs.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/dialogs/CDataExchange.h"
#include "terminal/dialogs/PictureFolderCopy.h"
#include "ui/controls/CNewCheckBox.h"
#include "ui/dialogs/PopupItemList.h"
#include "ui/text/CHtmlTextCtrl.h"

namespace {

constexpr UINT kDarkTextId = 144;      // "Schwarz"
constexpr UINT kWhiteTextId = 167;     // "Weiss"
constexpr UINT kPicturesTextId = 168;  // "Bilder"
constexpr UINT kAllFilesTextId = 29081;
constexpr int kDarkColor = 6;
constexpr int kWhiteColor = 0;
constexpr COLORREF kPreviewFrame = RGB(160, 160, 160);

} // namespace

BEGIN_MESSAGE_MAP(TerminalDlg, CNewDialog)
    ON_BN_CLICKED(TerminalDlg::kTextColorId, &TerminalDlg::OnTextColor)
    ON_BN_CLICKED(TerminalDlg::kChoosePictureId, &TerminalDlg::OnChoosePicture)
    ON_BN_CLICKED(TerminalDlg::kDefaultsId, &TerminalDlg::OnDefaults)
END_MESSAGE_MAP()

TerminalDlg::TerminalDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

void TerminalDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_NewCheck(dx, kAutostartId, m_autostart);
    DDX_Text(dx, kTerminalTextId, m_terminalText);
}

BOOL TerminalDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    m_preview.m_align = IMAGE_ALIGN_BOTTOM;
    m_preview.m_framed = TRUE;
    m_preview.m_frameColor = kPreviewFrame;
    m_preview.SubclassDlgItem(kPreviewId, this);
    ShowPreview();
    ShowColorText();
    return TRUE;
}

void TerminalDlg::ShowPreview()
{
    const CString path = GetBackgroundPicturePath(m_pictureName, GetTerminalType());
    if (!m_preview.m_image.LoadPicture(path, m_preview.m_background)) return;
    // The image is already loaded here; just the repaint needs a window.
    if (m_preview.m_hWnd) {
        m_preview.Invalidate();
        m_preview.UpdateWindow();
    }
}

int TerminalDlg::ShownColor() const
{
    // With -1 a drinks terminal gives 6 and another type 0. The -1 itself stays in m_textColor, so
    // the colour still follows a later change of the terminal type.
    if (m_textColor != -1) return m_textColor;
    return GetTerminalType() == kDrinksTerminal ? kDarkColor : kWhiteColor;
}

void TerminalDlg::ShowColorText()
{
    CString text;
    text.Format("<link>%s</link>", TextFromId(ShownColor() != kWhiteColor ? kDarkTextId : kWhiteTextId).GetString());
    SetDlgItemText(kTextColorId, text);
    if (CWnd* link = GetDlgItem(kTextColorId)) link->Invalidate();
}

void TerminalDlg::OnTextColor()
{
    CWnd* control = GetDlgItem(kTextColorId);
    if (!control) return;
    POINT at{};
    if (auto* link = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(control->m_hWnd))) {
        link->GetMenuPoint(at);
    } else {
        RECT r{};
        control->GetWindowRect(&r);
        // Screen coordinates: 4 pixels below the control's lower left corner.
        at = POINT{r.left, r.bottom + 4};
    }
    PopupItemList list;
    list.AddItem(kDarkTextId, kDarkColor);
    list.AddItem(0, POPUP_ITEM_SEPARATOR);
    list.AddItem(kWhiteTextId, kWhiteColor);
    // Reduced to one of the two menu values, so that a stored colour of 3, shown as dark, marks
    // the dark entry. A dismissed menu returns before m_textColor is touched, which keeps a -1.
    int chosen = ShownColor() != kWhiteColor ? kDarkColor : kWhiteColor;
    if (!list.TrackPopup(chosen, this, 0xFFFF, at.x, at.y)) return;
    m_textColor = chosen;
    ShowColorText();
}

void TerminalDlg::OnChoosePicture()
{
    CString filter;
    filter.Format("%s (*.jpg;*.gif)|*.jpg;*.gif|%s (*.*)|*.*||", TextFromId(kPicturesTextId).GetString(),
                  TextFromId(kAllFilesTextId).GetString());
    CString path, name;
    if (!ShowOpenFileDialog(filter, path, name)) return;
    // A failed copy is not reported: the name changes all the same.
    CopyIntoPictureFolder(path);
    // The bare name is enough, because ShowPreview builds the path from it. The copy has to come
    // first, or the preview would look for a file not yet in the folder.
    m_pictureName = name;
    ShowPreview();
}

void TerminalDlg::OnDefaults()
{
    m_pictureName.Empty();
    m_textColor = -1;
    ShowPreview();
    ShowColorText();
}
