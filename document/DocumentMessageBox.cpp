/*
 * Passes messages to an installed handler, or prints them when there is none.
 */
#include "document/DocumentMessageBox.h"

#include <cstdio>

#include "platform/CodePage.h"

namespace {

DocumentMessageBoxHandler& Handler()
{
    // Built on first use, so a handler can be installed even during static initialization.
    static DocumentMessageBoxHandler handler;
    return handler;
}

} // namespace

void SetDocumentMessageBox(DocumentMessageBoxHandler handler)
{
    Handler() = std::move(handler);
}

int ShowDocumentMessageBox(const CString& text, UINT style)
{
    if (Handler())
        return Handler()(text, style);
    std::fprintf(stderr, "%s\n", platform::AnsiToUtf8(text.str()).c_str());
    return IDOK;
}
