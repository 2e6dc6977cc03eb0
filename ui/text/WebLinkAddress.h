#pragma once
// Which address a web link of the HTML control may open. The control finds links by their text,
// and its texts may carry outside data (a server's reply, a file name), so a link word is opened
// only as an absolute http or https address: the word loses its trailing blanks, a "www." word
// gets "http://" in front, and the result must name a host and hold no blank or control
// character. Anything else (a file, another scheme, an option to the opener) is not opened.
#include "platform/CString.h"

// The address to open for the link word, or false when it may not be opened.
bool WebLinkAddress(const CString& word, CString& address);

// The web address of a host name from the settings (the maker's host): a host without a scheme
// is reached over https, and the result must pass WebLinkAddress. False when it may not be opened.
bool WebHostAddress(const CString& host, CString& address);
