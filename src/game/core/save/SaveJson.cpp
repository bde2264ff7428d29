/*
 * Writes JSON by appending to one string and reads it by moving one position forward through a
 * text. The writer carries a single comma flag from call to call, so calls must come in document
 * order with each Begin matched by its End. The reader looks at the next token with Peek, then a
 * typed read consumes it; malformed input throws JsonReadError. Objects and arrays are read in a
 * loop over NextMember or NextElement, and each value must be read or skipped before the next
 * step. A string handed out may lie in a shared buffer, so copy it before reading another.
 */
#include "game/core/save/SaveJson.h"

#include "engine/kernel/Log.h"
#include "engine/kernel/Utf8.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace game {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Length of the well-formed UTF-8 sequence at `p`, or 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char *p, size_t available) {
    // The decoder needs somewhere to put the code point, but only the length it returns is used.
    char32_t code = 0;
    return engine::DecodeUtf8(std::string_view(reinterpret_cast<const char *>(p), available), 0, code);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// ---- writer ----

void JsonWriter::BeforeValue() {
    // For [1,2] BeginArray clears the flag, the 1 goes out bare and sets it, and the 2 is then
    // preceded by a comma.
    if (_needsComma)
        _out += ',';
    _needsComma = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _out += '{';
    _needsComma = false;
}

void JsonWriter::EndObject() {
    _out += '}';
    // The closed object is itself a finished value, so a sibling after it needs a comma, even when
    // the object was empty and the flag was still clear.
    _needsComma = true;
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _out += '[';
    _needsComma = false;
}

void JsonWriter::EndArray() {
    _out += ']';
    _needsComma = true;
}

void JsonWriter::Name(std::string_view name) {
    if (_needsComma)
        _out += ',';
    AppendQuoted(name);
    _out += ':';
    // The value after the colon must not get a comma; its own BeforeValue sets the flag again for
    // the next name.
    _needsComma = false;
}

void JsonWriter::Null() {
    BeforeValue();
    _out += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    _out += value ? "true" : "false";
}

void JsonWriter::Int(int64_t value) {
    BeforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    _out.append(buffer, result.ptr);
}

std::string JsonWriter::FloatText(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Keeps whole numbers recognisable as floats: 3 becomes "3.0", while "0.5" and "1e+20" stay as
    // they are.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

void JsonWriter::Float(float value) {
    // JSON has no number form for these, so they go out as quoted text. String calls BeforeValue
    // itself; calling it here as well would write two commas.
    if (!std::isfinite(value)) {
        String(FloatText(value));
        return;
    }
    BeforeValue();
    _out += FloatText(value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(value);
}

void JsonWriter::AppendQuoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    _out += '"';
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        // Copy the longest run that needs no care in one go.
        size_t run = i;
        while (run < text.size() && bytes[run] >= 0x20 && bytes[run] < 0x80 && bytes[run] != '"' && bytes[run] != '\\')
            ++run;
        _out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size())
            break;
        unsigned char c = bytes[i];
        if (c >= 0x80) {
            // Text that is not UTF-8 would make the file unreadable.
            size_t length = Utf8SequenceLength(bytes + i, text.size() - i);
            if (length == 0) {
                _out += kReplacement;
                // Moves on by one byte only, so valid text right after a bad byte is kept.
                ++i;
            } else {
                _out.append(text.data() + i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            _out += "\\\"";
            break;
        case '\\':
            _out += "\\\\";
            break;
        case '\b':
            _out += "\\b";
            break;
        case '\f':
            _out += "\\f";
            break;
        case '\n':
            _out += "\\n";
            break;
        case '\r':
            _out += "\\r";
            break;
        case '\t':
            _out += "\\t";
            break;
        default:
            _out += "\\u00";
            _out += kHex[c >> 4];
            _out += kHex[c & 15];
        }
        ++i;
    }
    _out += '"';
}

// ---- reader ----

JsonReader::JsonReader(std::string_view text) : _text(text) {
    if (_text.substr(0, 3) == "\xEF\xBB\xBF")
        _position = 3; // a byte-order mark is tolerated
}

void JsonReader::Fail(std::string_view what) const {
    // Throwing means no caller runs on after a failure. The offset counts bytes from the start of
    // the text, including a byte-order mark.
    throw JsonReadError(engine::Log::Format("{0} at offset {1}", what, _position));
}

void JsonReader::SkipWhitespace() {
    while (_position < _text.size()) {
        char c = _text[_position];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            break;
        ++_position;
    }
}

void JsonReader::Expect(char c) {
    SkipWhitespace();
    if (_position >= _text.size() || _text[_position] != c)
        Fail(std::string("expected '") + c + "'");
    ++_position;
}

void JsonReader::ExpectWord(std::string_view word) {
    // Compares only the word's own length. In "nullx" the word passes, and the x fails at the next
    // token check.
    if (_text.substr(_position, word.size()) != word)
        Fail("invalid literal");
    _position += word.size();
}

JsonReader::Token JsonReader::Peek() {
    // Only whitespace is consumed, so peeking twice gives the same answer. The token is judged by
    // its first character; the read that follows checks the rest.
    SkipWhitespace();
    if (_position >= _text.size())
        return Token::End;
    switch (_text[_position]) {
    case '{':
        return Token::Object;
    case '[':
        return Token::Array;
    case '"':
        return Token::String;
    case 't':
        return Token::True;
    case 'f':
        return Token::False;
    case 'n':
        return Token::Null;
    default:
        if (_text[_position] == '-' || IsDigit(_text[_position]))
            return Token::Number;
        Fail("unexpected character");
    }
}

void JsonReader::ReadNull() {
    if (Peek() != Token::Null)
        Fail("expected null");
    ExpectWord("null");
}

bool JsonReader::ReadBool() {
    Token token = Peek();
    if (token == Token::True) {
        ExpectWord("true");
        return true;
    }
    if (token == Token::False) {
        ExpectWord("false");
        return false;
    }
    Fail("expected true or false");
}

std::string_view JsonReader::ReadString() {
    if (Peek() != Token::String)
        Fail("expected a string");
    return ParseString();
}

std::string_view JsonReader::ParseString() {
    // The caller must have peeked a string, so that the position is on the quote.
    ++_position; // the opening quote
    size_t start = _position;
    // Fast path: plain ASCII without escapes.
    while (_position < _text.size()) {
        auto c = static_cast<unsigned char>(_text[_position]);
        // The result is a view straight into the text. The post-increment takes the length before
        // stepping past the closing quote.
        if (c == '"')
            return _text.substr(start, _position++ - start);
        if (c == '\\' || c >= 0x80)
            break;
        ++_position;
    }
    // From the first escape or non-ASCII byte on, the string is built in the shared buffer. This
    // overwrites the previous string built there, so a view of that one no longer holds.
    _scratch.assign(_text.substr(start, _position - start));
    const auto *bytes = reinterpret_cast<const unsigned char *>(_text.data());
    while (_position < _text.size()) {
        unsigned char c = bytes[_position];
        if (c == '"') {
            ++_position;
            return _scratch;
        }
        if (c >= 0x80) {
            size_t length = Utf8SequenceLength(bytes + _position, _text.size() - _position);
            if (length == 0) {
                _scratch += kReplacement; // malformed UTF-8: one per bad byte, and the rest still reads
                ++_position;
            } else {
                _scratch.append(_text.substr(_position, length));
                _position += length;
            }
            continue;
        }
        if (c != '\\') {
            _scratch += static_cast<char>(c);
            ++_position;
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as an unterminated
        // string.
        if (++_position >= _text.size())
            break;
        char escape = _text[_position++];
        switch (escape) {
        case '"':
            _scratch += '"';
            break;
        case '\\':
            _scratch += '\\';
            break;
        case '/':
            _scratch += '/';
            break;
        case 'b':
            _scratch += '\b';
            break;
        case 'f':
            _scratch += '\f';
            break;
        case 'n':
            _scratch += '\n';
            break;
        case 'r':
            _scratch += '\r';
            break;
        case 't':
            _scratch += '\t';
            break;
        case 'u': {
            auto readUnit = [this]() -> uint32_t {
                if (_position + 4 > _text.size())
                    Fail("short \\u escape");
                uint32_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    int digit = HexValue(_text[_position + static_cast<size_t>(i)]);
                    if (digit < 0)
                        Fail("bad \\u escape");
                    unit = unit * 16 + static_cast<uint32_t>(digit);
                }
                _position += 4;
                return unit;
            };
            uint32_t unit = readUnit();
            if (unit >= 0xD800 && unit <= 0xDBFF && _text.substr(_position, 2) == "\\u") {
                size_t back = _position;
                _position += 2;
                uint32_t low = readUnit();
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    engine::AppendUtf8(_scratch, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    break;
                }
                _position = back;
            }
            // A lone surrogate has no UTF-8 form.
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                _scratch += kReplacement;
            } else {
                engine::AppendUtf8(_scratch, unit);
            }
            break;
        }
        default:
            Fail("bad escape");
        }
    }
    Fail("unterminated string");
}

// Checks the number's form and returns its text unconverted; range and type are left to the
// caller.
std::string_view JsonReader::ReadNumber() {
    if (Peek() != Token::Number)
        Fail("expected a number");
    size_t start = _position;
    // Past the end this gives a NUL, which matches no digit, sign or point, so the scan needs no
    // bounds checks.
    auto at = [this](size_t i) { return i < _text.size() ? _text[i] : '\0'; };
    size_t p = _position;
    if (at(p) == '-')
        ++p;
    // A leading zero stands alone: "012" ends after the 0, and the leftover digits fail at the
    // next separator or end check.
    if (at(p) == '0') {
        ++p;
    } else if (IsDigit(at(p))) {
        while (IsDigit(at(p)))
            ++p;
    } else {
        Fail("bad number");
    }
    if (at(p) == '.') {
        ++p;
        if (!IsDigit(at(p)))
            Fail("bad number");
        while (IsDigit(at(p)))
            ++p;
    }
    if (at(p) == 'e' || at(p) == 'E') {
        ++p;
        if (at(p) == '+' || at(p) == '-')
            ++p;
        if (!IsDigit(at(p)))
            Fail("bad number");
        while (IsDigit(at(p)))
            ++p;
    }
    // Moved only once the whole number has passed, so a failure above reports the offset where the
    // number starts.
    _position = p;
    return _text.substr(start, p - start);
}

void JsonReader::BeginObject() {
    Expect('{');
}

// The caller passes `first` as true before the first call and keeps it for the whole object. False
// means the closing brace has been consumed.
bool JsonReader::NextMember(bool &first, std::string_view &name) {
    SkipWhitespace();
    if (_position < _text.size() && _text[_position] == '}') {
        ++_position;
        return false;
    }
    if (!first)
        Expect(',');
    first = false;
    // Also rejects a trailing comma, since a name must follow it.
    if (Peek() != Token::String)
        Fail("expected a member name");
    // The name may lie in the shared buffer, so the caller must be done with it before reading a
    // string value.
    name = ParseString();
    Expect(':');
    return true;
}

void JsonReader::BeginArray() {
    Expect('[');
}

bool JsonReader::NextElement(bool &first) {
    SkipWhitespace();
    if (_position < _text.size() && _text[_position] == ']') {
        ++_position;
        return false;
    }
    // After a trailing comma, as in [1,], this still returns true; the caller's read of the
    // element then fails on the bracket.
    if (!first)
        Expect(',');
    first = false;
    return true;
}

void JsonReader::SkipValue() {
    // Iterative, so that deep nesting in a damaged file cannot exhaust the stack.
    std::vector<std::pair<char, bool>> open; // closing bracket, first flag
    do {
        if (!open.empty()) {
            // This reference is used only before the switch, because adding to `open` there may
            // move the entries.
            bool &first = open.back().second;
            if (open.back().first == '}') {
                std::string_view name;
                if (!NextMember(first, name)) {
                    open.pop_back();
                    // In a do-while, continue goes to the condition, so closing the outermost
                    // bracket ends the loop.
                    continue;
                }
            } else if (!NextElement(first)) {
                open.pop_back();
                continue;
            }
        }
        switch (Peek()) {
        case Token::Object:
            // Peek has already seen the bracket, so it is stepped over directly, and the new level
            // starts with its first flag set.
            ++_position;
            open.emplace_back('}', true);
            break;
        case Token::Array:
            ++_position;
            open.emplace_back(']', true);
            break;
        case Token::String:
            ParseString();
            break;
        case Token::Number:
            ReadNumber();
            break;
        case Token::True:
        case Token::False:
            ReadBool();
            break;
        case Token::Null:
            ReadNull();
            break;
        case Token::End:
            Fail("unexpected end of text");
        }
    } while (!open.empty());
}

void JsonReader::ExpectEnd() {
    // Whitespace after the record is accepted, because Peek skips it before looking for the end.
    if (Peek() != Token::End)
        Fail("text follows the end of the record");
}

} // namespace game
