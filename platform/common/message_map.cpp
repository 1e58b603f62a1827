/*
 * Finds the handler for a message by walking the chain of maps from the object's own class to
 * CCmdTarget, whose empty map has no base and so ends the walk. The first match wins, so a derived
 * class's entry hides a base's entry for the same message.
 */
#include "platform/message_map.h"

namespace {

bool Matches(const MessageMapEntry& entry, const Message& message)
{
    if (entry.kind != message.kind)
        return false;
    // Only commands are told apart by id and code; for the other kinds the kind alone decides.
    if (message.kind == MessageKind::Command)
        return entry.id == message.id && entry.code == message.code;
    return true;
}

}  // namespace

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{MessageKind::End, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// `result` may be null, and it is left untouched when no entry matches.
bool CCmdTarget::OnCmdMsg(const Message& message, LRESULT* result)
{
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->kind != MessageKind::End; ++entry) {
            if (Matches(*entry, message)) {
                const LRESULT value = entry->thunk(*this, message);
                if (result)
                    *result = value;
                return true;
            }
        }
    }
    return false;
}
