#pragma once
// The maker's and the portal's web addresses, and the brand the framework's texts show:
// the texts name the maker's web portal; a product of a higher edition shows the maker's
// own name and domain in their place.
//
// The host names and home addresses are settings in section "GLOBAL" of the settings store
// (keys below), read at each call; their defaults point nowhere real.
#include "platform/CString.h"
#include "platform/WinTypes.h"

inline constexpr const char* kPortalHostKey = "PortalHost";       // host without its top-level domain
inline constexpr const char* kPortalHomeUrlKey = "PortalHomeUrl"; // the portal's home page
inline constexpr const char* kMakerHostKey = "MakerHost";         // host of the maker's web services
inline constexpr const char* kMakerHomeUrlKey = "MakerHomeUrl";   // the maker's home page
inline constexpr const char* kMakerDomainKey = "MakerDomain";     // domain that replaces the portal's

// "https://" + the portal host + "." + the current language's code; empty while no portal
// host is set.
CString GetPortalUrl();
// The maker's host name; "127.0.0.1" while none is set.
CString GetMakerHost();
// The portal's home address, or for editions above 1 the maker's; empty while not set.
CString GetPortalHomeUrl();

// The text with the portal's word before a blank or "-" replaced by the maker's name, then
// with ReplacePortalDomain; unchanged for edition 0.
CString ApplyBranding(const CString& text);
// Every domain name on the portal's domain replaced by the maker's domain (a path after it
// is kept); unchanged for edition 0.
CString ReplacePortalDomain(const CString& text);
// The translated string resource with the branding applied; empty when it is missing.
CString LoadBrandedText(UINT id);

// The dialog control's text with the branding applied. Dialog is any window class with
// GetDlgItemText and SetDlgItemText.
template <typename Dialog>
void ApplyBrandingToDlgItem(int controlId, Dialog& dialog)
{
    CString text;
    dialog.GetDlgItemText(controlId, text);
    dialog.SetDlgItemText(controlId, ApplyBranding(text));
}
