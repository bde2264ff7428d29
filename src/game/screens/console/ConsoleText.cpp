/*
 * Parses a number field strictly: trims both ends, drops one leading plus, then demands that every
 * remaining character belongs to the number.
 */
#include "game/screens/console/ConsoleText.h"

#include <charconv>

namespace game::ConsoleText {

bool TryParseInt(std::string_view text, int32_t &value) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so "+5" would fail without this.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    int32_t parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // "12a" stops early at the letter and 2147483648 is out of range; both fail and leave the
    // caller's value untouched.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

} // namespace game::ConsoleText
