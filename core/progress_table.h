// One recalculation of the main grid: the level label, the columns of the
// actions open at the player's level and one row per level still ahead.
#pragma once

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SkillAction;
struct SkillDef;

enum class ColumnAlign { Center, Left };

struct ProgressColumn {
    std::string header;
    ColumnAlign align;
    int width;  // pixels

    bool operator==(const ProgressColumn&) const = default;
};

// Leaves new elements uninitialised, so a buffer can be sized for its largest
// possible contents and then written in place.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        std::construct_at(p, std::forward<Args>(args)...);
    }
};

// A random-access iterator over a container read by index, whose elements
// are values made on demand.
template <class Owner, class Value>
class IndexIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    IndexIterator() = default;
    IndexIterator(const Owner* owner, std::size_t index) : m_owner(owner), m_index(index) {}

    Value operator*() const { return (*m_owner)[m_index]; }
    Value operator[](difference_type n) const { return (*m_owner)[m_index + static_cast<std::size_t>(n)]; }
    IndexIterator& operator++()
    {
        ++m_index;
        return *this;
    }
    IndexIterator operator++(int)
    {
        IndexIterator old = *this;
        ++m_index;
        return old;
    }
    IndexIterator& operator--()
    {
        --m_index;
        return *this;
    }
    IndexIterator operator--(int)
    {
        IndexIterator old = *this;
        --m_index;
        return old;
    }
    IndexIterator& operator+=(difference_type n)
    {
        m_index += static_cast<std::size_t>(n);
        return *this;
    }
    IndexIterator& operator-=(difference_type n)
    {
        m_index -= static_cast<std::size_t>(n);
        return *this;
    }
    friend IndexIterator operator+(IndexIterator it, difference_type n) { return it += n; }
    friend IndexIterator operator+(difference_type n, IndexIterator it) { return it += n; }
    friend IndexIterator operator-(IndexIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const IndexIterator& a, const IndexIterator& b)
    {
        return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
    }
    friend bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.m_index == b.m_index; }
    friend auto operator<=>(const IndexIterator& a, const IndexIterator& b) { return a.m_index <=> b.m_index; }

private:
    const Owner* m_owner = nullptr;
    std::size_t m_index = 0;
};

// The cell texts of one row, one per column in column order: a view into the
// text its table owns, valid while the table lives.
class RowCells {
public:
    using const_iterator = IndexIterator<RowCells, std::string_view>;
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    RowCells() = default;
    // Cell i spans text[bounds[i], bounds[i + 1]).
    RowCells(const char* text, const std::uint32_t* bounds, std::size_t size)
        : m_text(text), m_bounds(bounds), m_size(size)
    {
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string_view operator[](std::size_t i) const
    {
        return std::string_view(m_text + m_bounds[i], m_bounds[i + 1] - m_bounds[i]);
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[m_size - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    // std::equal rather than std::ranges::equal, which emscripten's library lacks.
    friend bool operator==(const RowCells& a, const RowCells& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const RowCells& cells, const std::vector<std::string>& strings)
    {
        return std::equal(cells.begin(), cells.end(), strings.begin(), strings.end());
    }

private:
    const char* m_text = nullptr;
    const std::uint32_t* m_bounds = nullptr;
    std::size_t m_size = 0;
};

struct ProgressRow {
    RowCells cells;  // one per column, in column order

    bool operator==(const ProgressRow&) const = default;
};

// The rows of one table. All their texts lie back to back in one buffer with
// one list of cell boundaries, so a table costs a handful of heap blocks
// whatever its size, and each row is a view into them.
class ProgressRows {
public:
    using const_iterator = IndexIterator<ProgressRows, ProgressRow>;
    using iterator = const_iterator;
    using value_type = ProgressRow;
    using size_type = std::size_t;

    // Writes the cells of rows in place; see AppendRows.
    class RowWriter {
    public:
        void Decimal(std::int32_t value)
        {
            const std::to_chars_result written = std::to_chars(m_out, m_textLimit, value);
            assert(written.ec == std::errc());
            m_out = written.ptr;
            EndCell();
        }
        void Text(std::string_view text)
        {
            assert(m_out + text.size() <= m_textLimit);
            if (!text.empty())
                std::memcpy(m_out, text.data(), text.size());
            m_out += text.size();
            EndCell();
        }

    private:
        friend class ProgressRows;
        RowWriter(char* base, char* out, char* textLimit, std::uint32_t* bound, std::uint32_t* boundLimit)
            : m_base(base), m_out(out), m_textLimit(textLimit), m_bound(bound), m_boundLimit(boundLimit)
        {
        }
        void EndCell()
        {
            assert(m_bound < m_boundLimit);
            *m_bound++ = static_cast<std::uint32_t>(m_out - m_base);
        }

        char* m_base;
        char* m_out;
        char* m_textLimit;
        std::uint32_t* m_bound;
        [[maybe_unused]] std::uint32_t* m_boundLimit;
    };

    ProgressRows() = default;
    std::size_t size() const { return m_rowStarts.empty() ? 0 : m_rowStarts.size() - 1; }
    bool empty() const { return m_rowStarts.empty(); }
    ProgressRow operator[](std::size_t i) const
    {
        const std::uint32_t first = m_rowStarts[i];
        return {RowCells(m_text.data(), m_bounds.data() + first, m_rowStarts[i + 1] - first)};
    }
    ProgressRow front() const { return (*this)[0]; }
    ProgressRow back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Appends `rows` rows of `cellsPerRow` cells each, which `write` writes
    // through a RowWriter in order, in at most `maxChars` characters in all.
    template <class Write>
    void AppendRows(std::size_t rows, std::size_t cellsPerRow, std::size_t maxChars, Write&& write)
    {
        if (rows == 0)
            return;
        if (m_rowStarts.empty()) {
            m_rowStarts.push_back(0);
            m_bounds.push_back(0);
        }
        const std::size_t used = m_text.size();
        const std::size_t firstBound = m_bounds.size();
        m_text.resize(used + maxChars);
        m_bounds.resize(firstBound + rows * cellsPerRow);
        char* const base = m_text.data();
        std::uint32_t* const bounds = m_bounds.data();
        RowWriter out(base, base + used, base + used + maxChars, bounds + firstBound, bounds + m_bounds.size());
        write(out);
        assert(out.m_bound == out.m_boundLimit);  // every cell written
        m_text.resize(static_cast<std::size_t>(out.m_out - base));
        m_rowStarts.reserve(m_rowStarts.size() + rows);
        for (std::size_t r = 1; r <= rows; ++r)
            m_rowStarts.push_back(static_cast<std::uint32_t>(firstBound - 1 + r * cellsPerRow));
    }
    bool operator==(const ProgressRows&) const = default;

private:
    std::vector<char, UninitializedAllocator<char>> m_text;                      // every cell, back to back
    std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>> m_bounds;  // 0, then each cell's end
    std::vector<std::uint32_t> m_rowStarts;  // 0, then the index in m_bounds where each row ends
};

struct ProgressTable {
    std::string levelLabel;
    std::vector<ProgressColumn> columns;
    ProgressRows rows;  // ascending levels

    bool operator==(const ProgressTable&) const = default;
};

std::ostream& operator<<(std::ostream& out, ColumnAlign align);
std::ostream& operator<<(std::ostream& out, const ProgressColumn& column);
std::ostream& operator<<(std::ostream& out, const RowCells& cells);
std::ostream& operator<<(std::ostream& out, const ProgressRow& row);
std::ostream& operator<<(std::ostream& out, const ProgressRows& rows);
std::ostream& operator<<(std::ostream& out, const ProgressTable& table);

ProgressTable BuildProgressTable(const SkillDef& skill, std::int32_t xp);

// Repetitions of `action` that cover `remaining` XP, rounded to nearest with
// the action's stored multiplier (not by dividing by its XP).
std::int32_t ActionsNeeded(std::int32_t remaining, const SkillAction& action);
