// Static message maps: one table per class, walked from the most derived
// class to its bases, each in the order the class declares its entries.
#pragma once

#include <span>

#include "platform/wintypes.h"

// End is no message but the mark that closes a table. OnCmdMsg tests for it before it compares, so
// a message of kind End finds no handler.
enum class MessageKind { End, Command, SysCommand, Paint, QueryDragIcon };

// Which fields count depends on the kind: a Command is matched by id and code, and the SysCommand
// thunk passes on wParam and lParam. The thunks for Paint and QueryDragIcon read none of them.
struct Message {
    MessageKind kind;
    UINT id = 0;    // command or control id
    UINT code = 0;  // notification code of a command (BN_CLICKED, CBN_SELCHANGE)
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class CCmdTarget;
using MessageThunk = LRESULT (*)(CCmdTarget& target, const Message& message);

// The entry macros set id and code to 0 for kinds other than Command, where they are not compared.
// The thunk is null only in the End entry, which is never run.
struct MessageMapEntry {
    MessageKind kind;
    UINT id;
    UINT code;
    MessageThunk thunk;
};

struct MessageMap {
    // A function rather than a pointer to the map, so a table does not depend on another source
    // file's tables being initialised first. It is null in CCmdTarget's map, the end of the chain.
    const MessageMap* (*base)();
    const MessageMapEntry* entries;  // ends with a MessageKind::End entry
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the first entry that matches, searching this class's map and then
    // its bases'. False when no entry matches.
    bool OnCmdMsg(const Message& message, LRESULT* result);

protected:
    // The static function gives the map of the class it is named through, which a derived map
    // needs as its base. The virtual one gives the map of the object's actual class, where
    // OnCmdMsg starts.
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const ::MessageMap* GetThisMessageMap();      \
    const ::MessageMap* GetMessageMap() const override;

// Opens a function body and an array that END_MESSAGE_MAP closes, so only entry macros belong
// between the two. The entries use ThisClass for their casts, and the closing macro uses
// TheBaseClass to link the maps. The functions defined here are not inline, so a class's map goes
// in one source file.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                 \
    const ::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }        \
    const ::MessageMap* theClass::GetThisMessageMap()                                          \
    {                                                                                          \
        using ThisClass [[maybe_unused]] = theClass;                                           \
        using TheBaseClass = baseClass;                                                        \
        static const ::MessageMapEntry entries[] = {
// Adds the End entry itself, so a map with no entries, such as CWnd's, is still a valid table.
#define END_MESSAGE_MAP()                                                      \
    {::MessageKind::End, 0, 0, nullptr}                                        \
    }                                                                          \
    ;                                                                          \
    static const ::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                               \
    }

// The lambda captures nothing, so it converts to a plain MessageThunk. The downcast holds because
// the walk starts at the target's own class and goes only to its bases. The trailing comma lets
// entries follow one another without separators.
#define ZENKEL_COMMAND_ENTRY(id, code, memberFxn)                                         \
    {::MessageKind::Command, static_cast<UINT>(id), static_cast<UINT>(code),              \
     [](::CCmdTarget& target, const ::Message&) -> LRESULT {                              \
         (static_cast<ThisClass&>(target).*(memberFxn))();                                \
         return 0;                                                                        \
     }},

// Expands to the same entry as ON_BN_CLICKED, so if both name one id in a map, the first listed
// runs.
#define ON_COMMAND(id, memberFxn) ZENKEL_COMMAND_ENTRY(id, BN_CLICKED, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ZENKEL_COMMAND_ENTRY(id, BN_CLICKED, memberFxn)
// The code differs from that of a click, so one id can have both a click entry and a selection
// entry.
#define ON_CBN_SELCHANGE(id, memberFxn) ZENKEL_COMMAND_ENTRY(id, CBN_SELCHANGE, memberFxn)

// The handler's name is fixed: the call finds OnSysCommand in the class of the map or, if it
// declares none, in its bases.
#define ON_WM_SYSCOMMAND()                                                                          \
    {::MessageKind::SysCommand, 0, 0, [](::CCmdTarget& target, const ::Message& message) -> LRESULT { \
         static_cast<ThisClass&>(target).OnSysCommand(static_cast<UINT>(message.wParam), message.lParam); \
         return 0;                                                                                  \
     }},

#define ON_WM_PAINT()                                                                    \
    {::MessageKind::Paint, 0, 0, [](::CCmdTarget& target, const ::Message&) -> LRESULT { \
         static_cast<ThisClass&>(target).OnPaint();                                     \
         return 0;                                                                      \
     }},

// The cursor handle travels back as the LRESULT, while the thunks of the other macros return 0
// whatever their handlers do.
#define ON_WM_QUERYDRAGICON()                                                                    \
    {::MessageKind::QueryDragIcon, 0, 0, [](::CCmdTarget& target, const ::Message&) -> LRESULT { \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass&>(target).OnQueryDragIcon());   \
     }},
// clang-format on
