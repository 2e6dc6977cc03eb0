/*
 * Links each thread's live scopes into a list, innermost first, for the abort check to walk.
 */
#include "data/http/HttpAbort.h"

namespace {

thread_local const HttpAbortScope* t_innermost = nullptr;

} // namespace

HttpAbortScope::HttpAbortScope(std::function<bool()> condition)
    : m_condition(std::move(condition))
    , m_outer(t_innermost)
{
    t_innermost = this;
}

// Scopes must end innermost first, on their own thread.
HttpAbortScope::~HttpAbortScope() { t_innermost = m_outer; }

bool IsHttpAbortRequested()
{
    for (const HttpAbortScope* scope = t_innermost; scope; scope = scope->m_outer)
        if (scope->m_condition && scope->m_condition())
            return true;
    return false;
}
