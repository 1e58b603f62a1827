// Handles for a backend whose toolkit has none of its own: a handle is the
// address of the backend's record of the window, and the registry tells a
// live handle from a foreign one, or from a stale one whose address no new
// record has taken, before it is used. The window layer keeps no handle past
// its dialog's run, so a reused address never meets a stale handle.
// The live records are the windows and controls of the open dialogs, a few
// dozen at most: a plain list is searched about as fast as a hash table, and
// takes a fraction of its code (which the page downloads).
#pragma once

#include <algorithm>
#include <vector>

namespace common {

template <typename Record>
class HandleRegistry {
public:
    void Add(Record& record)
    {
        if (std::find(m_live.begin(), m_live.end(), &record) == m_live.end())
            m_live.push_back(&record);
    }
    void Remove(Record& record)
    {
        if (m_last == &record)
            m_last = nullptr;
        const auto it = std::find(m_live.begin(), m_live.end(), &record);
        if (it != m_live.end()) {
            *it = m_live.back();
            m_live.pop_back();
        }
    }
    // The live record `handle` points at, or nullptr.
    Record* Find(const void* handle)
    {
        auto* record = static_cast<Record*>(const_cast<void*>(handle));
        if (!record || record == m_last)
            return record;
        if (std::find(m_live.begin(), m_live.end(), record) == m_live.end())
            return nullptr;
        m_last = record;
        return record;
    }

private:
    std::vector<Record*> m_live;
    // The list operations resolve the same handle thousands of times in a
    // row (one call per cell); remembering the last one spares the search.
    Record* m_last = nullptr;
};

}  // namespace common
