/*
 * Parses a complete JSON or CSV text into values that own their strings, or gives an error with
 * the reason and the byte offset. JSON goes through a recursive parser whose rules share one
 * cursor: a rule that fails records its reason and returns false, and each caller passes that up
 * until the message is built at the top. CSV needs no recursion and is read by one loop with a
 * position of its own.
 */
#include "readers.h"

#include <cstdint>

namespace {

// Each rule starts with the cursor on its first character and on success leaves it just past its
// last. A false result means m_reason is set. The parser holds a view of the text and never
// rewinds, so one object serves for one document.
class JsonParser {
public:
    explicit JsonParser(std::string_view text) : m_text(text) {}

    // Blanks are skipped on both sides of the value, and anything left after them is an error: "1
    // 2" fails at offset 2.
    std::optional<JsonValue> Document(std::string& error)
    {
        JsonValue value;
        SkipBlanks();
        if (!Value(value, 0))
            return Fail(error);
        SkipBlanks();
        if (m_pos != m_text.size()) {
            m_reason = "text after the value";
            return Fail(error);
        }
        return value;
    }

private:
    // The offset is where the cursor stopped, which may be just past the offending character,
    // since String steps over a character before judging it. Returning nullopt_t lets Document
    // return the call directly.
    std::nullopt_t Fail(std::string& error) const
    {
        error = m_reason + " at offset " + std::to_string(m_pos);
        return std::nullopt;
    }

    bool Reject(const char* reason)
    {
        m_reason = reason;
        return false;
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // The '\0' at the end matches no character the grammar expects, so most rules need no end test
    // of their own. A real NUL in the text is refused in the same way.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

    void SkipBlanks()
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++m_pos;
    }

    // What follows the word is not checked here: in "truex" the x is left for the caller, which
    // rejects it.
    bool Literal(std::string_view word)
    {
        if (m_text.substr(m_pos, word.size()) != word)
            return Reject("bad literal");
        m_pos += word.size();
        return true;
    }

    bool Value(JsonValue& value, int depth)
    {
        // Bounds the recursion so that deep input cannot exhaust the stack. The outermost value
        // has depth 0, so 65 nested arrays pass if the innermost is empty, and a value inside that
        // one is refused.
        if (depth > 64)
            return Reject("nesting too deep");
        switch (Peek()) {
            case '{':
                return Object(value, depth);
            case '[':
                return Array(value, depth);
            case '"':
                value.kind = JsonValue::Kind::String;
                return String(value.text);
            case 't':
                value.kind = JsonValue::Kind::Boolean;
                value.boolean = true;
                return Literal("true");
            case 'f':
                value.kind = JsonValue::Kind::Boolean;
                // The flag keeps its default of false, which holds because each caller passes a
                // fresh JsonValue.
                return Literal("false");
            case 'n':
                value.kind = JsonValue::Kind::Null;
                return Literal("null");
            // Stray characters and the end of the text also land here, and Number reports them as
            // "expected a value".
            default:
                value.kind = JsonValue::Kind::Number;
                return Number(value.text);
        }
    }

    bool Object(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Kind::Object;
        ++m_pos;
        SkipBlanks();
        if (Peek() == '}') {
            ++m_pos;
            return true;
        }
        // After a comma the loop demands another key, so {"a":1,} fails with "expected a key".
        while (true) {
            SkipBlanks();
            std::string key;
            if (Peek() != '"')
                return Reject("expected a key");
            if (!String(key))
                return false;
            if (value.Member(key))
                return Reject("duplicate key");
            SkipBlanks();
            if (Peek() != ':')
                return Reject("expected ':'");
            ++m_pos;
            SkipBlanks();
            JsonValue member;
            if (!Value(member, depth + 1))
                return false;
            value.members.emplace_back(std::move(key), std::move(member));
            SkipBlanks();
            if (Peek() == '}') {
                ++m_pos;
                return true;
            }
            if (Peek() != ',')
                return Reject("expected ',' or '}'");
            ++m_pos;
        }
    }

    bool Array(JsonValue& value, int depth)
    {
        value.kind = JsonValue::Kind::Array;
        ++m_pos;
        SkipBlanks();
        if (Peek() == ']') {
            ++m_pos;
            return true;
        }
        // After a comma another value must follow: in [1,] the bracket reaches Number and is
        // refused.
        while (true) {
            SkipBlanks();
            JsonValue item;
            if (!Value(item, depth + 1))
                return false;
            value.items.push_back(std::move(item));
            SkipBlanks();
            if (Peek() == ']') {
                ++m_pos;
                return true;
            }
            if (Peek() != ',')
                return Reject("expected ',' or ']'");
            ++m_pos;
        }
    }

    bool Digits()
    {
        const std::size_t start = m_pos;
        while (Peek() >= '0' && Peek() <= '9')
            ++m_pos;
        return m_pos > start;
    }

    bool Number(std::string& text)
    {
        const std::size_t start = m_pos;
        if (Peek() == '-')
            ++m_pos;
        // A leading zero stands alone, so in 01 the 1 is left over and the caller rejects it.
        if (Peek() == '0') {
            ++m_pos;
        } else if (!Digits()) {
            return Reject("expected a value");
        }
        if (Peek() == '.') {
            ++m_pos;
            if (!Digits())
                return Reject("expected digits after '.'");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++m_pos;
            if (Peek() == '+' || Peek() == '-')
                ++m_pos;
            if (!Digits())
                return Reject("expected exponent digits");
        }
        // The number stays as written, so nothing is rounded or overflows, and 1.0 remains
        // distinct from 1.
        text = std::string(m_text.substr(start, m_pos - start));
        return true;
    }

    // Takes exactly four digits of either case; the end of the text counts as a bad digit, so the
    // cursor cannot run past it.
    bool Hex4(std::uint32_t& code)
    {
        code = 0;
        for (int i = 0; i < 4; ++i, ++m_pos) {
            const char c = Peek();
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return Reject("bad \\u escape");
            code = code * 16 + digit;
        }
        return true;
    }

    // The code must be no surrogate and at most 0x10FFFF, which String ensures. The lead byte
    // carries the top bits and each later byte six more: 0x20AC becomes E2 82 AC.
    static void AppendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Appends to `out`, so callers pass an empty string. Bytes from 0x80 up are copied unchanged.
    bool String(std::string& out)
    {
        ++m_pos;
        while (true) {
            if (AtEnd())
                return Reject("unterminated string");
            const char c = m_text[m_pos++];
            if (c == '"')
                return true;
            // Without the cast, UTF-8 bytes would be negative where char is signed and would be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return Reject("unescaped control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char escape = Peek();
            ++m_pos;
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!Hex4(code))
                        return false;
                    if (code >= 0xD800 && code < 0xDC00) {
                        std::uint32_t low = 0;
                        if (m_text.substr(m_pos, 2) != "\\u")
                            return Reject("lone high surrogate");
                        m_pos += 2;
                        if (!Hex4(low) || low < 0xDC00 || low >= 0xE000)
                            return Reject("bad low surrogate");
                        // Each half supplies ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code < 0xE000) {
                        return Reject("lone low surrogate");
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    // A backslash that ends the text arrives here too, because Peek returned '\0'.
                    return Reject("bad escape");
            }
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string m_reason;
};

}  // namespace

// Returns null for an absent key and for values that are not objects, whose member list is empty.
// The pointer leads into `members` and is valid only until that vector changes or goes away.
const JsonValue* JsonValue::Member(std::string_view key) const
{
    for (const auto& [name, value] : members) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

// `error` is written only on failure.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error)
{
    return JsonParser(text).Document(error);
}

// Empty text gives no records, while a lone CRLF gives one record with one empty field. Records
// may differ in their number of fields.
std::optional<std::vector<std::vector<std::string>>> ParseCsv(std::string_view text, std::string& error)
{
    std::vector<std::vector<std::string>> records;
    std::size_t pos = 0;
    // `pos` is captured by reference, so the message shows the position at the time of the
    // failure.
    auto fail = [&](const char* reason) {
        error = std::string(reason) + " at offset " + std::to_string(pos);
        return std::nullopt;
    };
    while (pos < text.size()) {
        std::vector<std::string>& record = records.emplace_back();
        while (true) {
            std::string& field = record.emplace_back();
            if (pos < text.size() && text[pos] == '"') {
                ++pos;
                while (true) {
                    if (pos >= text.size())
                        return fail("unterminated quoted field");
                    if (text[pos] == '"') {
                        // A doubled quote stands for one quote and the field goes on; a single one
                        // closes it. "b""c" reads as b"c.
                        if (pos + 1 < text.size() && text[pos + 1] == '"') {
                            field += '"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    field += text[pos++];
                }
            } else {
                while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') {
                    if (text[pos] == '"')
                        return fail("quote inside an unquoted field");
                    field += text[pos++];
                }
            }
            if (pos < text.size() && text[pos] == ',') {
                // A comma promises another field, so "a," before CRLF yields a second, empty one.
                ++pos;
                continue;
            }
            // Also catches a bare CR or LF, a last record without CRLF, and text after a closing
            // quote.
            if (text.substr(pos, 2) != "\r\n")
                return fail("record does not end in CRLF");
            pos += 2;
            break;
        }
    }
    return records;
}
