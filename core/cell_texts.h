// The cell texts of one grid row, stored back to back in one buffer.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <version>

// An ordered list of short texts. A row of the largest grid holds 70 cells
// of a few digits each; one buffer and one offset list cost two heap blocks
// and a few hundred bytes, where one std::string per cell would cost 2 KB.
class CellTexts {
public:
    // Holds the list and an index, not a pointer into the text, so it survives a growing buffer.
    // Dereferencing makes a new string_view each time, which is why reference is a value type and
    // pointer is void.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const CellTexts* owner, std::size_t index) : m_owner(owner), m_index(index) {}

        std::string_view operator*() const { return (*m_owner)[m_index]; }
        std::string_view operator[](difference_type n) const
        {
            return (*m_owner)[m_index + static_cast<std::size_t>(n)];
        }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++m_index;
            return old;
        }
        const_iterator& operator--()
        {
            --m_index;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator old = *this;
            --m_index;
            return old;
        }
        const_iterator& operator+=(difference_type n)
        {
            // A negative n becomes a huge unsigned number, but the addition wraps back to the
            // right index: 5 + (-2) gives 3.
            m_index += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_index -= static_cast<std::size_t>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            // Both indexes are made signed before subtracting, so a distance can be negative:
            // index 2 minus index 5 gives -3.
            return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
        }
        // Compares positions only, so both iterators must come from the same list.
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.m_index <=> b.m_index; }

    private:
        const CellTexts* m_owner = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    CellTexts() = default;
    CellTexts(std::initializer_list<std::string_view> texts)
    {
        for (std::string_view text : texts)
            push_back(text);
    }
    // Both constructors can delegate to assignment because the member initialisers have already
    // made this an empty list.
    CellTexts(const CellTexts& other) { *this = other; }
    CellTexts(CellTexts&& other) noexcept { *this = std::move(other); }
    CellTexts& operator=(const CellTexts& other)
    {
        if (this != &other) {
            // Dropping the old buffer first, with size and capacity set to 0, makes Reserve
            // allocate exactly other.m_size characters and copy none of the old text.
            m_text.reset();
            m_size = m_capacity = 0;
            Reserve(other.m_size);
            if (other.m_size)
                std::memcpy(m_text.get(), other.m_text.get(), other.m_size);
            m_size = other.m_size;
            // The ends are offsets, not pointers, so they fit the new buffer unchanged.
            m_ends = other.m_ends;
        }
        return *this;
    }
    CellTexts& operator=(CellTexts&& other) noexcept
    {
        m_text = std::move(other.m_text);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_ends = std::move(other.m_ends);
        // A moved-from vector is not guaranteed to be empty. Clearing it, along with the zeroed
        // size and capacity, leaves the source a valid empty list that can be filled again.
        other.m_ends.clear();
        return *this;
    }

    // Counts cells; the number of characters is m_size.
    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    // A cell starts where the previous one ends. For "7" and "83" the buffer holds "783" and the
    // ends are 1 and 3, so cell 1 spans [1, 3). The index must be below size(), and the view lasts
    // only until the buffer is replaced.
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_text.get() + begin, m_ends[i] - begin);
    }
    // front and back need at least one cell; on an empty list size() - 1 would wrap.
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Room for `cells` cells of up to `charsPerCell` characters each.
    void reserve(std::size_t cells, std::size_t charsPerCell = 11)
    {
        m_ends.reserve(cells);
        // An estimate, not a limit: Room still grows the buffer for longer or additional cells.
        Reserve(cells * charsPerCell);
    }
    void push_back(std::string_view text)
    {
        char* out = Room(text.size());
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        Commit(out + text.size());
    }
    // Appends `value` in plain decimal, written in place.
    void push_back_decimal(std::int32_t value)
    {
        constexpr std::size_t MaxChars = 11;  // "-2147483648"
        // Asks for the longest possible number so that to_chars cannot run out of space. Commit
        // then counts only what was written: 83 adds 2 characters, and the other 9 stay free for
        // the next cell.
        char* out = Room(MaxChars);
        Commit(std::to_chars(out, out + MaxChars, value).ptr);
    }

    // For callers that want owning strings.
    operator std::vector<std::string>() const { return std::vector<std::string>(begin(), end()); }

    friend bool operator==(const CellTexts& a, const CellTexts& b)
    {
        // The ends are compared first because equal text can be cut differently: "1", "23" and
        // "12", "3" both store "123". Equal ends also mean equal total length, so a.m_size is
        // valid for both buffers.
        return a.m_ends == b.m_ends && (a.m_size == 0 || std::memcmp(a.m_text.get(), b.m_text.get(), a.m_size) == 0);
    }
    friend bool operator==(const CellTexts& cells, const std::vector<std::string>& strings)
    {
        if (cells.size() != strings.size())
            return false;
        for (std::size_t i = 0; i < strings.size(); ++i) {
            if (cells[i] != strings[i])
                return false;
        }
        return true;
    }

private:
    // Grows to exactly `capacity` and never shrinks. Cells and their ends stay as they are, but
    // earlier views and Room pointers refer to the old buffer.
    void Reserve(std::size_t capacity)
    {
        if (capacity <= m_capacity)
            return;
#if __cpp_lib_smart_ptr_for_overwrite
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
#else
        std::unique_ptr<char[]> grown(new char[capacity]);  // emscripten's library lacks the above
#endif
        // The old text must be copied before the assignment below, which frees it.
        if (m_size)
            std::memcpy(grown.get(), m_text.get(), m_size);
        m_text = std::move(grown);
        m_capacity = capacity;
    }
    // Where `extra` more characters can be written.
    char* Room(std::size_t extra)
    {
        // Doubling keeps the number of copies low over many appends. The maximum covers an empty
        // list, where twice 0 is 0, and texts longer than the doubled buffer.
        if (m_size + extra > m_capacity)
            Reserve(std::max(m_capacity * 2, m_size + extra));
        return m_text.get() + m_size;
    }
    // Closes the cell being written. `end` must lie in the current buffer, just past the
    // characters written at the pointer Room returned; an `end` equal to that pointer records an
    // empty cell.
    void Commit(const char* end)
    {
        m_size = static_cast<std::size_t>(end - m_text.get());
        m_ends.push_back(static_cast<std::uint32_t>(m_size));
    }

    std::unique_ptr<char[]> m_text;  // every cell, back to back
    // Equals the last entry of m_ends, or 0 without cells.
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::vector<std::uint32_t> m_ends;  // end offset of each cell in m_text
};
