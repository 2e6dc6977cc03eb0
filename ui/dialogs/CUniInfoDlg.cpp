/*
 * Fills the about box from the product descriptor and paints the logo as part of the dialog's
 * background. OnInitDialog sets the texts, the link and the picture, and for an edition other than
 * 0 enlarges the window so that the larger space above the controls can take the logo. The logo is
 * built once, at the first DrawBackground, and is placed relative to the link control, so it
 * follows that control when MakeRoomForTheLogo moves it.
 */
#include "ui/dialogs/CUniInfoDlg.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/gui/DpiScaling.h"
#include "foundation/settings/Branding.h"
#include "foundation/settings/ProductDescriptor.h"
#include "foundation/translation/Translation.h"
#include "platform/gui/WinGdi.h"
#include "platform/gui/controls/CStatic.h"
#include "platform/gui/gdi/CDC.h"
#include "platform/gui/window/CWinApp.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/theme/ParentBackground.h"

namespace {

constexpr UINT kApplicationNameId = 57344;
constexpr UINT kVersionFormatId = 29060;  // "Version %s"
constexpr UINT kLogoId = 24613;
constexpr UINT kMakerLogoId = 24669;      // editions above 0
constexpr UINT kOkId = 1;

bool MakerEdition() { return GetProductDescriptor().edition != 0; }

} // namespace

BEGIN_MESSAGE_MAP(CUniInfoDlg, CNewDialog)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(CUniInfoDlg::kLinkId, &CUniInfoDlg::OnLink)
END_MESSAGE_MAP()

CUniInfoDlg::CUniInfoDlg(CWnd* parent) : CNewDialog(kTemplateId, parent) {}

CUniInfoDlg::~CUniInfoDlg() { m_logo.DeleteImageList(); }

CString CUniInfoDlg::VersionText(const CString& versionResource)
{
    CString digits;
    // Padding to three digits guarantees a digit before the point: "5" becomes "005" and then
    // "0.05", while "1234" becomes "12.34".
    digits.Format("%03d", std::atoi(versionResource.GetString()));
    digits.Insert(digits.GetLength() - 2, '.');
    return digits;
}

BOOL CUniInfoDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    const ProductDescriptor& product = GetProductDescriptor();

    CString version;
    LoadText(version, product.versionResource);
    SetDlgItemText(static_cast<int>(kMainTextId), "<h1>" + TextFromId(kApplicationNameId) + "</h1><br>" +
                                                      LoadFormattedText(kVersionFormatId, VersionText(version)));

    CString link;
    link.Format("<link>%s</link>", (MakerEdition() ? GetMakerHost() : GetPortalUrl()).GetString());
    SetDlgItemText(static_cast<int>(kLinkId), link);
    // With NO_COLOR the link does not fill its own area, so the background painted by
    // DrawBackground stays visible behind it.
    if (auto* linkControl = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(static_cast<int>(kLinkId))))
        linkControl->m_background = NO_COLOR;

    if (product.aboutPicture != 0) ShowAboutPicture(product.aboutPicture);
    if (MakerEdition()) MakeRoomForTheLogo();
    return TRUE;
}

void CUniInfoDlg::ShowAboutPicture(UINT bitmapId)
{
    // A picture that cannot be loaded leaves the control as the template made it.
    if (!m_aboutPicture.LoadBitmap(bitmapId)) return;
    const CSize size = m_aboutPicture.GetSize();
    const CSize scaled = ScaleSizeForDpi(size.cx, size.cy);
    // The picture is only ever enlarged; where the scaled width is not greater, it is shown at its
    // own size.
    if (size.cx < scaled.cx) m_aboutPicture.Scale(BITMAP_MASK_COLOR, scaled.cx, scaled.cy);
    // The control deletes a picture it loaded itself; any other stays with its owner.
    SendDlgItemMessage(static_cast<int>(kPictureId), STM_SETIMAGE, IMAGE_BITMAP,
                       reinterpret_cast<LPARAM>(m_aboutPicture.GetSafeHandle()));
}

void CUniInfoDlg::MakeRoomForTheLogo()
{
    CString text;
    GetDlgItemText(static_cast<int>(kUpdateTextId), text);
    SetDlgItemText(static_cast<int>(kUpdateTextId), ReplacePortalDomain(text));

    // The added height grows with the line height: 16 gives 30 * 16 / 8 = 60 pixels. A line height
    // of 0 falls back to 30 pixels.
    const int extra = m_lineHeight ? MulDiv(30, m_lineHeight, 8) : 30;
    RECT window{};
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top + extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The window grows at its bottom edge, so each of these controls moves down by the same amount
    // to turn the gain into free space at the top. Controls the dialog does not have are skipped.
    for (UINT id : {kPictureId, kLinkId, kMainTextId, kUpdateTextId, kOkId}) {
        CWnd* control = GetDlgItem(static_cast<int>(id));
        if (!control) continue;
        RECT r{};
        control->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, but a child window is positioned in its parent's
        // client coordinates.
        ScreenToClient(&r);
        control->SetWindowPos(nullptr, r.left, r.top + extra, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CUniInfoDlg::BuildLogo()
{
    // Set before anything can fail, so that a missing bitmap is not loaded again at every repaint.
    m_logoBuilt = true;
    CNewBitmapX logo;
    if (!logo.LoadBitmap(MakerEdition() ? kMakerLogoId : kLogoId)) return;
    const CSize size = logo.GetSize();
    CSize scaled = ScaleSizeForDpi(size.cx, size.cy);
    if (size.cx < scaled.cx) {
        logo.ReplaceColor(BITMAP_MASK_COLOR, m_panelBackground);
        logo.Scale(BITMAP_MASK_COLOR, scaled.cx, scaled.cy);
    } else {
        // Without enlargement the image list must take the bitmap's real size, not the scaled one.
        scaled = size;
    }
    // When this fails, m_logo stays empty and DrawBackground paints the plain background alone.
    if (!m_logo.Create(scaled.cx, scaled.cy, ILC_COLOR24 | ILC_MASK, 1, 1)) return;
    m_logo.Add(&logo, BITMAP_MASK_COLOR);
}

void CUniInfoDlg::DrawBackground(CDC* dc, RECT clip)
{
    if (!m_logoBuilt) BuildLogo();
    RECT client{};
    GetClientRect(&client);
    RECT fill = client;
    // An empty clip rectangle stands for the whole client area; any other limits the fill to the
    // part inside the client area.
    if (!::IsRectEmpty(&clip)) ::IntersectRect(&fill, &client, &clip);
    dc->FillSolidRect(&fill, m_panelBackground);

    CWnd* link = GetDlgItem(static_cast<int>(kLinkId));
    if (!link || m_logo.GetImageCount() == 0) return;
    RECT r{};
    link->GetWindowRect(&r);
    ScreenToClient(&r);
    IMAGEINFO info{};
    m_logo.GetImageInfo(0, &info);
    const int logoHeight = info.rcImage.bottom - info.rcImage.top;
    // The logo's lower edge rests on the link's upper edge, 2 pixels to the left of it. If the
    // space is too small it starts at the top of the client area: a link at 40 and a logo 60 high
    // would give -20, so 0 is used.
    const POINT at{r.left - 2, std::max(client.top, r.top - logoHeight)};
    m_logo.Draw(dc, 0, at, ILD_TRANSPARENT);
}

void CUniInfoDlg::OnLink()
{
    // Sent, not posted: the command has been handled when the click handler returns. Without a
    // main window the click does nothing.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, kHomePageCommand, 0);
}

void ShowAboutBox(CWnd* parent)
{
    CUniInfoDlg dialog(parent);
    dialog.DoModal();
}
