/*
 * Keeps one stack of held lists for all nested handler scopes. Each scope notes the stack's size
 * as it starts, and HoldRedraw pushes a list at most once. A scope's end resumes only the lists
 * above its mark, so a list held by an outer handler stays held when an inner one returns.
 */
#include "platform/common/handler_scope.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"

namespace common {
namespace {

int g_handlersRunning = 0;

std::vector<HWND>& HeldLists()
{
    static std::vector<HWND> lists;
    return lists;
}

}  // namespace

HandlerScope::HandlerScope() : m_mark(HeldLists().size())
{
    ++g_handlersRunning;
}

HandlerScope::~HandlerScope()
{
    --g_handlersRunning;
    auto& held = HeldLists();
    // The lists leave the stack only after this loop, so RedrawHeld still reports them as held
    // during these calls.
    for (std::size_t i = m_mark; i < held.size(); ++i)
        backend::ListSetRedraw(held[i], true);
    held.resize(m_mark);
}

void HoldRedraw(HWND list)
{
    auto& held = HeldLists();
    if (g_handlersRunning == 0 || std::find(held.begin(), held.end(), list) != held.end())
        return;
    backend::ListSetRedraw(list, false);
    held.push_back(list);
}

bool RedrawHeld(HWND list)
{
    const auto& held = HeldLists();
    return std::find(held.begin(), held.end(), list) != held.end();
}

}  // namespace common
