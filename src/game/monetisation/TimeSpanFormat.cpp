/*
 * Writes a span by walking the format once from left to right, copying literals and replacing runs
 * of the same letter with numbers. Hours wrap at 24, so without a 'd' whole days vanish: 90000
 * seconds in "hh\:mm" gives "01:00".
 */
#include "game/monetisation/TimeSpanFormat.h"

namespace game {
namespace {

// Pads with zeros but never cuts: 7 at width 2 gives "07", 123 stays "123".
std::string Digits(uint64_t value, size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

} // namespace

std::string FormatTimeSpan(int64_t seconds, std::string_view format) {
    // Negating after the cast to unsigned keeps the lowest int64_t value from overflowing.
    const uint64_t total = seconds < 0 ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    const uint64_t days = total / 86400;
    const uint64_t hours = total / 3600 % 24;
    const uint64_t minutes = total / 60 % 60;
    const uint64_t secs = total % 60;
    std::string text;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        // A backslash at the very end has nothing to escape and is written as itself.
        if (c == '\\' && i + 1 < format.size()) {
            text += format[i + 1];
            i += 2;
            continue;
        }
        if (c == '\'' || c == '"') {
            const size_t end = format.find(c, i + 1);
            // An unclosed quote takes the rest of the format as literal text.
            const size_t stop = end == std::string_view::npos ? format.size() : end;
            text += format.substr(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        switch (c) {
        case 'd':
            // The run length is the least width: "ddd" with 2 days gives "002". The other units
            // stop at two digits.
            text += Digits(days, run);
            break;
        case 'h':
            text += Digits(hours, run > 1 ? 2 : 1);
            break;
        case 'm':
            text += Digits(minutes, run > 1 ? 2 : 1);
            break;
        case 's':
            text += Digits(secs, run > 1 ? 2 : 1);
            break;
        default:
            text.append(run, c);
            break;
        }
        i += run;
    }
    return text;
}

} // namespace game
