/*
 * Strips markup tags from captions, either throughout the text or just at its front.
 */
#include "ui/controls/CaptionMarkers.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "foundation/text/TextHelpers.h"

bool RemoveTagNoCase(CString& text, const char* tag)
{
    const size_t length = std::strlen(tag);
    const std::string& source = text.str();
    if (length == 0 || source.size() < length) return false;
    // The result is collected in a second string because source refers to the text itself. Skipped
    // tags are not rescanned: "<<b>b>" loses the inner "<b>" and keeps "<b>".
    std::string kept;
    kept.reserve(source.size());
    bool found = false;
    for (size_t i = 0; i < source.size();) {
        if (source.size() - i >= length && strncasecmp(source.c_str() + i, tag, length) == 0) {
            found = true;
            i += length;
        } else {
            kept += source[i++];
        }
    }
    if (found) text = CString(std::move(kept));
    return found;
}

bool RemoveLeadingTagNoCase(CString& text, const char* tag)
{
    if (!StartsWithNoCase(text.str(), tag)) return false;
    text = text.Mid(static_cast<int>(std::strlen(tag)));
    return true;
}
