/*
 * Builds the output in one pass from left to right: plain characters are copied, doubled braces
 * shrink to one, and a single '{' hands the position to a helper that parses the placeholder,
 * appends the padded argument and leaves the position just past its '}'. Arguments are appended as
 * they are, so braces inside them are not parsed.
 */
#include "game/ui_framework/CompositeFormat.h"

#include <cctype>

namespace game {
namespace {

constexpr const char *kBadFormat = "Input string was not in a correct format.";
constexpr const char *kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr size_t kMaxIndex = 1'000'000;
constexpr int kMaxWidth = 1'000'000;

bool IsDigit(char c) {
    // The cast matters: std::isdigit is undefined for a negative char, which a byte of non-ASCII
    // text can be.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads a placeholder's body after its '{'; `at` ends past the closing '}'.
void AppendPlaceholder(std::string_view pattern, size_t &at, const std::vector<std::string> &args, std::string &out) {
    // Reading past the end throws here, so an unclosed "{0" fails in whichever loop reaches the
    // end.
    auto peek = [&]() -> char {
        if (at >= pattern.size())
            throw FormatError(kBadFormat);
        return pattern[at];
    };
    auto skipSpaces = [&] {
        while (peek() == ' ')
            ++at;
    };
    if (!IsDigit(peek()))
        throw FormatError(kBadFormat);
    size_t index = 0;
    while (IsDigit(peek())) {
        index = index * 10 + static_cast<size_t>(pattern[at++] - '0');
        // Checked after each digit, so the number reaches at most 10,000,009 before the throw and
        // cannot overflow.
        if (index > kMaxIndex)
            throw FormatError(kBadFormat);
    }
    skipSpaces();
    int width = 0;
    bool isLeftAligned = false;
    if (peek() == ',') {
        ++at;
        skipSpaces();
        if (peek() == '-') {
            isLeftAligned = true;
            ++at;
        }
        if (!IsDigit(peek()))
            throw FormatError(kBadFormat);
        while (IsDigit(peek())) {
            width = width * 10 + (pattern[at++] - '0');
            if (width > kMaxWidth)
                throw FormatError(kBadFormat);
        }
        skipSpaces();
    }
    if (peek() == ':') {
        // The format part runs to the first unescaped '}'; texts ignore it.
        ++at;
        for (;;) {
            char c = peek();
            // A doubled brace belongs to the format part: "{0:a}}b}" ends at its last brace.
            if (c == '}' && !(at + 1 < pattern.size() && pattern[at + 1] == '}'))
                break;
            if (c == '{' || c == '}') {
                if (at + 1 >= pattern.size() || pattern[at + 1] != c)
                    throw FormatError(kBadFormat);
                ++at;
            }
            ++at;
        }
    }
    if (peek() != '}')
        throw FormatError(kBadFormat);
    ++at;
    // Checked once the placeholder has parsed, so "{9" reports a bad format, not a bad index.
    if (index >= args.size())
        throw FormatError(kBadIndex);
    const std::string &value = args[index];
    // Width counts bytes and never cuts: "ab" at width 5 gets 3 spaces, "abcdef" gets none. The
    // comparison comes first because an unsigned subtraction would wrap.
    const size_t padding = static_cast<size_t>(width) > value.size() ? static_cast<size_t>(width) - value.size() : 0;
    if (!isLeftAligned)
        out.append(padding, ' ');
    out += value;
    if (isLeftAligned)
        out.append(padding, ' ');
}

} // namespace

std::string CompositeFormat(std::string_view pattern, const std::vector<std::string> &args) {
    std::string out;
    out.reserve(pattern.size());
    size_t at = 0;
    while (at < pattern.size()) {
        const char c = pattern[at];
        if (c == '{') {
            if (at + 1 < pattern.size() && pattern[at + 1] == '{') {
                out += '{';
                at += 2;
                continue;
            }
            ++at;
            AppendPlaceholder(pattern, at, args, out);
        } else if (c == '}') {
            if (at + 1 < pattern.size() && pattern[at + 1] == '}') {
                out += '}';
                at += 2;
                continue;
            }
            throw FormatError(kBadFormat);
        } else {
            out += c;
            ++at;
        }
    }
    return out;
}

} // namespace game
