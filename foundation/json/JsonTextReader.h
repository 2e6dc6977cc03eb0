#pragma once
// The JSON text grammar of both models. Included by the model sources only.
//
// Where it differs from strict JSON (stored files and peers may rely on it): bytes inside
// strings are taken as they are (control characters too); the literals true, false and null match
// ignoring case, and what follows a literal or the top-level value is not examined; numbers have
// no exponent and keep two decimals (value x 100, the third decimal rounds). A number outside the
// 32-bit range reads as the nearest 32-bit value (saturates), so that one oversized number does
// not lose the document.
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/json/JsonNode.h"
#include "foundation/text/ParseHelpers.h"
#include "platform/CodePage.h"

static_assert(std::endian::native == std::endian::little, "the string scan reads words in memory order");

template <class Value, class Array>
class JsonTextReader {
public:
    // text must end with a zero byte, which ends the input. The nodes go into pool (the pool of the
    // value read into, when it lies in one); without one, a large text gets a pool of its own for
    // the children of the value read into, which that value's list owns.
    JsonTextReader(const char* text, JsonDocumentPool* pool)
        : m_p(text)
        , m_pool(pool)
        , m_newPool(!pool && JsonDocumentPool::IsLargeText(text))
        , m_codePage(platform::GetAnsiCodePage())
        , m_pending(PendingStack())
        , m_pendingBase(m_pending.size())
    {
    }
    ~JsonTextReader()
    {
        m_pending.resize(m_pendingBase);
        if (m_pendingBase == 0 && m_pending.capacity() > kKeptPending)
            std::vector<std::unique_ptr<Value>>().swap(m_pending);
    }
    JsonTextReader(const JsonTextReader&) = delete;
    JsonTextReader& operator=(const JsonTextReader&) = delete;

    bool ReadTop(Value& value)
    {
        SkipWhiteSpace();
        return ReadValue(value, 0);
    }

private:
    static bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void SkipWhiteSpace()
    {
        while (IsWhiteSpace(*m_p))
            ++m_p;
    }

    bool ReadValue(Value& value, int depth)
    {
        switch (*m_p) {
        case '"':
            value.m_type = JsonType::String;
            return ReadString(value.m_text, value.m_pooled ? m_pool : nullptr);
        case '[':
            return depth < kJsonMaxDepth && ReadContainer(value, JsonType::Array, ']', depth + 1);
        case '{':
            return depth < kJsonMaxDepth && ReadContainer(value, JsonType::Object, '}', depth + 1);
        case '-':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            return ReadNumber(value);
        default:
            return ReadLiteral(value);
        }
    }

    bool MatchLiteral(const char* word)
    {
        const char* p = m_p;
        for (; *word; ++word, ++p)
            if ((*p | 0x20) != *word)  // the input's zero byte never matches a letter
                return false;
        m_p = p;
        return true;
    }

    bool ReadLiteral(Value& value)
    {
        if (MatchLiteral("true")) {
            value.m_type = JsonType::Boolean;
            value.m_number = 1;
        } else if (MatchLiteral("false")) {
            value.m_type = JsonType::Boolean;
            value.m_number = 0;
        } else if (MatchLiteral("null")) {
            value.m_type = JsonType::Null;
        } else {
            return false;
        }
        return true;
    }

    static int32_t Saturate(int64_t v)
    {
        if (v > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
        if (v < std::numeric_limits<int32_t>::min())
            return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(v);
    }

    bool ReadNumber(Value& value)
    {
        const bool negative = *m_p == '-';
        if (negative)
            ++m_p;
        if (!IsDigit(*m_p))
            return false;
        // Beyond the cap every result saturates; the cap keeps the arithmetic in range.
        constexpr int64_t kCap = int64_t(1) << 40;
        int64_t whole = 0;
        if (*m_p == '0') {
            ++m_p;
        } else {
            while (IsDigit(*m_p)) {
                if (whole < kCap)
                    whole = whole * 10 + (*m_p - '0');
                ++m_p;
            }
        }
        if (*m_p != '.') {
            value.m_type = JsonType::Integer;
            value.m_number = Saturate(negative ? -whole : whole);
            return true;
        }
        ++m_p;
        if (!IsDigit(*m_p))
            return false;
        int64_t hundredths = (*m_p++ - '0') * 10;
        if (IsDigit(*m_p)) {
            hundredths += *m_p++ - '0';
            if (IsDigit(*m_p) && *m_p++ >= '5')
                ++hundredths;
            while (IsDigit(*m_p))
                ++m_p;
        }
        const int64_t total = whole * 100 + hundredths;
        value.m_type = JsonType::Decimal;
        value.m_number = Saturate(negative ? -total : total);
        return true;
    }

    // The end of the plain run at p (the first quote, backslash or zero byte from p on), eight
    // bytes at a time in aligned words. The text's length is not known and need not be: an aligned
    // word never reaches outside the memory page that holds its bytes, so the word that holds p may
    // be read whole from its start and the word that holds the text's zero byte to its end. The
    // bytes outside the text are never used (the flags of those before p are dropped, the scan ends
    // at the zero byte). The sanitizers, which would take those reads for an overflow or a race on
    // the bytes around the text, are told so.
    static const char* SkipPlainRun(const char* p)
    {
        const size_t skew = reinterpret_cast<uintptr_t>(p) % 8;
        const char* word = p - skew;
        uint64_t hits = RunEnds(word) & (~uint64_t(0) << (8 * skew));
        while (!hits) {
            word += 8;
            hits = RunEnds(word);
        }
        return word + (std::countr_zero(hits) >> 3);  // the bytes are in memory order (little-endian)
    }

    // 0x80 in every byte of the aligned word that is a quote, a backslash or zero, and nowhere else.
    __attribute__((no_sanitize("address", "thread"))) static uint64_t RunEnds(const char* word)
    {
        constexpr uint64_t kOnes = 0x0101010101010101u, kLows = 0x7F7F7F7F7F7F7F7Fu;
        uint64_t w;
        std::memcpy(&w, word, sizeof w);
        const uint64_t quotes = w ^ (kOnes * '"'), backslashes = w ^ (kOnes * '\\');
        // A byte below 0x80 plus 0x7F reaches 0x80 unless it is zero; no carry crosses a byte.
        const uint64_t nonZero = ((w & kLows) + kLows) | w, nonQuote = ((quotes & kLows) + kLows) | quotes,
                       nonBackslash = ((backslashes & kLows) + kLows) | backslashes;
        return ~(nonZero & nonQuote & nonBackslash) & ~kLows;
    }

    bool ReadEscape(std::string& out)
    {
        char c;
        switch (*m_p++) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case '/': c = '/'; break;
        case 'b': c = '\b'; break;
        case 'f': c = '\f'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'u': {
            char32_t unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = HexDigitValue(*m_p);
                if (digit < 0)
                    return false;
                unit = (unit << 4) | char32_t(digit);
                ++m_p;
            }
            // Each half of a surrogate pair has no ANSI byte and becomes the default character.
            c = static_cast<char>(platform::UnicodeToAnsiByte(unit, m_codePage));
            if (c == '\0')
                return false;
            break;
        }
        default:
            return false;
        }
        out += c;
        return true;
    }

    // At the opening quote. A text without escapes is taken from the input as it stands; one with
    // escapes is put together in m_escaped first. On failure out holds what was read.
    template <size_t Bytes>
    bool ReadString(JsonString<Bytes>& out, JsonDocumentPool* pool)
    {
        const char* start = ++m_p;
        m_p = SkipPlainRun(m_p);
        if (*m_p == '"') {
            out.Assign(std::string_view(start, size_t(m_p - start)), pool);
            ++m_p;
            return true;
        }
        m_escaped.assign(start, size_t(m_p - start));
        const bool read = ReadEscapedRest(m_escaped);
        out.Assign(m_escaped, pool);
        return read;
    }

    // From the first escape or end of a text on to its closing quote.
    bool ReadEscapedRest(std::string& out)
    {
        for (;;) {
            switch (*m_p) {
            case '"':
                ++m_p;
                return true;
            case '\0':
                return false;
            case '\\':
                ++m_p;
                if (!ReadEscape(out))
                    return false;
                break;
            default:
                const char* start = m_p;
                m_p = SkipPlainRun(m_p);
                out.append(start, size_t(m_p - start));
            }
        }
    }

    // The children of the containers being read wait on one stack shared by all levels and move
    // into their list when the container ends, so that every list is allocated once at its final
    // size (the model's lists are vectors). They move on failure too: what was read stays in the
    // tree. The stack is the thread's and keeps its room from one text to the next (up to
    // kKeptPending entries), so that reading does not grow it anew each time.
    static constexpr size_t kKeptPending = size_t(1) << 16;
    static std::vector<std::unique_ptr<Value>>& PendingStack()
    {
        thread_local std::vector<std::unique_ptr<Value>> stack;
        return stack;
    }

    class Children {
    public:
        Children(JsonTextReader& reader, Value& parent)
            : m_stack(reader.m_pending)
            , m_list(*parent.m_children)
            , m_base(m_stack.size())
            , m_pool(reader.m_pool)
        {
        }
        Children(const Children&) = delete;
        Children& operator=(const Children&) = delete;
        ~Children()
        {
            auto& items = m_list.OwnItems();
            const auto first = m_stack.begin() + ptrdiff_t(m_base);
            try {
                items.reserve(items.size() + size_t(m_stack.end() - first));
                items.insert(items.end(), std::make_move_iterator(first), std::make_move_iterator(m_stack.end()));
            } catch (const std::bad_alloc&) {
                // No room for the list: the children are dropped with the stack.
            }
            m_stack.erase(first, m_stack.end());
        }

        Value& Add() { return *m_stack.emplace_back(Value::NewNode(m_pool)); }

    private:
        std::vector<std::unique_ptr<Value>>& m_stack;
        Array& m_list;
        size_t m_base;
        JsonDocumentPool* m_pool;
    };

    // At the opening bracket or brace; type is Array or Object.
    bool ReadContainer(Value& value, int type, char close, int depth)
    {
        value.m_type = type;
        if (!value.m_pooled && m_newPool) {
            // The document's pool, owned by the list of the value read into.
            m_newPool = false;
            if ((m_pool = JsonDocumentPool::New()))
                value.m_children = Value::NewList(m_pool, true);
            else
                value.m_children = std::make_unique<Array>();
        } else {
            value.m_children = Value::NewList(value.m_pooled ? m_pool : nullptr);
        }
        ++m_p;
        SkipWhiteSpace();
        if (*m_p == close) {
            ++m_p;
            return true;
        }
        Children children(*this, value);
        for (;;) {
            Value& child = children.Add();
            if (type == JsonType::Object && !ReadMemberName(child))
                return false;
            if (!ReadValue(child, depth))
                return false;
            SkipWhiteSpace();
            if (*m_p == close) {
                ++m_p;
                return true;
            }
            if (*m_p != ',')
                return false;
            ++m_p;
            SkipWhiteSpace();
        }
    }

    // The quoted name, the colon and the white space around it.
    bool ReadMemberName(Value& member)
    {
        if (*m_p != '"' || !ReadString(member.m_name, member.m_pooled ? m_pool : nullptr))
            return false;
        SkipWhiteSpace();
        if (*m_p != ':')
            return false;
        ++m_p;
        SkipWhiteSpace();
        return true;
    }

    const char* m_p;
    JsonDocumentPool* m_pool;
    bool m_newPool;  // a pool is still to be made for the first container
    int m_codePage;
    std::string m_escaped;
    std::vector<std::unique_ptr<Value>>& m_pending;
    size_t m_pendingBase;
};
