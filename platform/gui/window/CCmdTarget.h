#pragma once
// Message maps and command routing, shaped as MFC's. A class declares DECLARE_MESSAGE_MAP() and
// lists its handlers between BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP() with the
// ON_... macros; a message not in a class's map is looked up in its base's map, and so on.
// Each entry holds a small function that unpacks the message's parameters and calls the handler
// by its MFC signature (see the macros in CWnd.h for window messages).
//
// Commands: OnCmdMsg(id, code, extra, handlerInfo) finds WM_COMMAND entries (code CN_COMMAND or a
// control notification such as BN_CLICKED), update entries (CN_UPDATE_COMMAND_UI, extra a CCmdUI),
// and WM_NOTIFY entries (code MAKELONG(notification, WM_NOTIFY)). With handlerInfo it only says
// whether a handler exists.
#include <cstdint>

#include "platform/gui/WinUser.h"

class CCmdTarget;
class CCmdUI;

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// One call through a message map: the message, and for commands the id, code and extra data.
struct MessageCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    UINT id = 0;
    void* extra = nullptr;
};

// Calls the handler; false when the handler declined (ON_COMMAND_EX returning FALSE and the like).
using MessageThunk = bool (*)(CCmdTarget* target, MessageCall& call);

struct MessageMapEntry {
    UINT message;  // 0 ends the map
    UINT code;     // notification code of commands and notifications
    UINT firstId;
    UINT lastId;
    MessageThunk thunk;
};

struct MessageMap {
    const MessageMap* (*base)();
    const MessageMapEntry* entries;
};

// What OnCmdMsg found when asked with handler info.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// WM_NOTIFY data passed to notification handlers through OnCmdMsg's extra.
struct AFX_NOTIFY {
    LRESULT* pResult = nullptr;
    NMHDR* pNMHDR = nullptr;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }

    // The first entry for the message (and, for commands, code and id) in this class's map chain.
    static const MessageMapEntry* FindEntry(const MessageMap* map, UINT message, UINT code, UINT id);
};

#define DECLARE_MESSAGE_MAP()                       \
protected:                                          \
    static const MessageMap* GetThisMessageMap();   \
    const MessageMap* GetMessageMap() const override; \
                                                    \
public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const MessageMap* theClass::GetThisMessageMap()                                     \
    {                                                                                   \
        using ThisClass = theClass;                                                     \
        using TheBaseClass = baseClass;                                                 \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                        \
    { 0, 0, 0, 0, nullptr }                                                      \
    };                                                                           \
    static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};   \
    return &map;                                                                 \
    }

// The handler casts: the map is defined inside the class's own member function, so the handler
// may be protected or private, as MFC's afx_msg members are.
#define VEK_THIS static_cast<ThisClass*>(target)

// ---- commands ----------------------------------------------------------------------------------
#define ON_COMMAND(id, memberFxn)                                                                 \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id),     \
     [](CCmdTarget* target, MessageCall&) -> bool { (VEK_THIS->*(memberFxn))(); return true; }},

#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                              \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(idFirst), static_cast<UINT>(idLast), \
     [](CCmdTarget* target, MessageCall& call) -> bool { (VEK_THIS->*(memberFxn))(call.id); return true; }},

// The handler returns FALSE to let the routing go on.
#define ON_COMMAND_EX(id, memberFxn)                                                              \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id),     \
     [](CCmdTarget* target, MessageCall& call) -> bool { return (VEK_THIS->*(memberFxn))(call.id) != FALSE; }},

// The handler gets the id and returns FALSE to let the routing go on.
#define ON_COMMAND_EX_RANGE(idFirst, idLast, memberFxn)                                           \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(idFirst), static_cast<UINT>(idLast), \
     [](CCmdTarget* target, MessageCall& call) -> bool { return (VEK_THIS->*(memberFxn))(call.id) != FALSE; }},

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                       \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CCmdTarget* target, MessageCall& call) -> bool {                                          \
         (VEK_THIS->*(memberFxn))(static_cast<CCmdUI*>(call.extra));                              \
         return true;                                                                             \
     }},

#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFxn)                                    \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(idFirst), static_cast<UINT>(idLast), \
     [](CCmdTarget* target, MessageCall& call) -> bool {                                          \
         (VEK_THIS->*(memberFxn))(static_cast<CCmdUI*>(call.extra));                              \
         return true;                                                                             \
     }},

// A notification code from a control, with the control's id (WM_COMMAND with lParam the control).
#define ON_CONTROL(notifyCode, id, memberFxn)                                                     \
    {WM_COMMAND, static_cast<UINT>(notifyCode), static_cast<UINT>(id), static_cast<UINT>(id),     \
     [](CCmdTarget* target, MessageCall&) -> bool { (VEK_THIS->*(memberFxn))(); return true; }},

#define ON_CONTROL_RANGE(notifyCode, idFirst, idLast, memberFxn)                                  \
    {WM_COMMAND, static_cast<UINT>(notifyCode), static_cast<UINT>(idFirst), static_cast<UINT>(idLast), \
     [](CCmdTarget* target, MessageCall& call) -> bool { (VEK_THIS->*(memberFxn))(call.id); return true; }},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)

#define ON_NOTIFY(notifyCode, id, memberFxn)                                                      \
    {WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(notifyCode)), static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CCmdTarget* target, MessageCall& call) -> bool {                                          \
         auto* n = static_cast<AFX_NOTIFY*>(call.extra);                                          \
         (VEK_THIS->*(memberFxn))(n->pNMHDR, n->pResult);                                         \
         return true;                                                                             \
     }},

#define ON_NOTIFY_RANGE(notifyCode, idFirst, idLast, memberFxn)                                   \
    {WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(notifyCode)), static_cast<UINT>(idFirst), static_cast<UINT>(idLast), \
     [](CCmdTarget* target, MessageCall& call) -> bool {                                          \
         auto* n = static_cast<AFX_NOTIFY*>(call.extra);                                          \
         (VEK_THIS->*(memberFxn))(call.id, n->pNMHDR, n->pResult);                                \
         return true;                                                                             \
     }},

#define ON_NOTIFY_EX(notifyCode, id, memberFxn)                                                   \
    {WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(notifyCode)), static_cast<UINT>(id), static_cast<UINT>(id), \
     [](CCmdTarget* target, MessageCall& call) -> bool {                                          \
         auto* n = static_cast<AFX_NOTIFY*>(call.extra);                                          \
         return (VEK_THIS->*(memberFxn))(call.id, n->pNMHDR, n->pResult) != FALSE;                \
     }},

// ---- messages reflected to a control by its parent -------------------------------------------
#define ON_CONTROL_REFLECT(notifyCode, memberFxn)                                                 \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(notifyCode), 0, 0,                          \
     [](CCmdTarget* target, MessageCall&) -> bool { (VEK_THIS->*(memberFxn))(); return true; }},

// The handler returns FALSE to let the parent handle the notification too.
#define ON_CONTROL_REFLECT_EX(notifyCode, memberFxn)                                              \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(notifyCode), 0, 0,                          \
     [](CCmdTarget* target, MessageCall&) -> bool { return (VEK_THIS->*(memberFxn))() != FALSE; }},

#define ON_NOTIFY_REFLECT(notifyCode, memberFxn)                                                  \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(notifyCode)), 0, 0,        \
     [](CCmdTarget* target, MessageCall& call) -> bool {                                          \
         auto* n = static_cast<AFX_NOTIFY*>(call.extra);                                          \
         (VEK_THIS->*(memberFxn))(n->pNMHDR, n->pResult);                                         \
         return true;                                                                             \
     }},

#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn)                                                   \
    {WM_REFLECT_BASE + WM_COMMAND, 0xFFFFu, 0, 0,                                                 \
     [](CCmdTarget* target, MessageCall& call) -> bool {                                          \
         (VEK_THIS->*(memberFxn))(static_cast<CCmdUI*>(call.extra));                              \
         return true;                                                                             \
     }},
