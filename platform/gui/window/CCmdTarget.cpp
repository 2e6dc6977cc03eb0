/*
 * Looks up command handlers in a chain of static message maps and runs the first match. OnCmdMsg
 * splits its code into message and notification, FindEntry searches, and the entry's thunk calls
 * the handler.
 */
#include "platform/gui/window/CCmdTarget.h"

#include "platform/gui/window/CCmdUI.h"

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    // The root of every chain: a null base stops FindEntry's walk.
    static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMapEntry* CCmdTarget::FindEntry(const MessageMap* map, UINT message, UINT code, UINT id)
{
    // Derived maps come first, so their entries override the base's.
    for (const MessageMap* m = map; m; m = m->base ? m->base() : nullptr) {
        for (const MessageMapEntry* e = m->entries; e->thunk; ++e) {
            if (e->message == message && e->code == code && id >= e->firstId && id <= e->lastId) return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // code is CN_UPDATE_COMMAND_UI, or a notification code with the message in its high word
    // (none: WM_COMMAND).
    UINT message = WM_COMMAND;
    UINT notification = static_cast<UINT>(code);
    // For example, 0x004E0005 gives message 0x004E (WM_NOTIFY) and notification 5. The update code
    // is -1, whose high word 0xFFFF would be mistaken for a message.
    if (code != CN_UPDATE_COMMAND_UI) {
        const UINT high = HIWORD(static_cast<UINT>(code));
        notification = LOWORD(static_cast<UINT>(code));
        if (high) message = high;
    }
    const MessageMapEntry* entry = FindEntry(GetMessageMap(), message, notification, id);
    if (!entry) return FALSE;
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        return TRUE;
    }
    MessageCall call;
    call.message = message;
    call.id = id;
    call.extra = extra;
    if (!entry->thunk(this, call)) return FALSE;
    // An update handler that called ContinueRouting lets the next target answer too.
    if (code == CN_UPDATE_COMMAND_UI && extra) {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        if (cmdUI->m_bContinueRouting) {
            // Cleared so the next target starts without it.
            cmdUI->m_bContinueRouting = FALSE;
            return FALSE;
        }
    }
    return TRUE;
}
