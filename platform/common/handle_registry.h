// Handles for a backend whose toolkit has none of its own: a handle is the
// address of the backend's record of the window, and the registry tells a
// live handle from a foreign one, or from a stale one whose address no new
// record has taken, before it is used. The window layer keeps no handle past
// its dialog's run, so a reused address never meets a stale handle.
#pragma once

#include <unordered_set>

namespace common {

template <typename Record>
class HandleRegistry {
public:
    void Add(Record& record) { m_live.insert(&record); }
    void Remove(Record& record)
    {
        if (m_last == &record)
            m_last = nullptr;
        m_live.erase(&record);
    }
    // The live record `handle` points at, or nullptr.
    Record* Find(const void* handle)
    {
        auto* record = static_cast<Record*>(const_cast<void*>(handle));
        if (!record || record == m_last)
            return record;
        if (!m_live.count(record))
            return nullptr;
        m_last = record;
        return record;
    }

private:
    std::unordered_set<Record*> m_live;
    // The list operations resolve the same handle thousands of times in a
    // row (one call per cell); remembering the last one spares a hash lookup.
    Record* m_last = nullptr;
};

}  // namespace common
