/*
 * Turns bytes into Base64 text and back, three bytes to four characters. Encode indexes the
 * alphabet directly, while Decode looks each character up in a table built from the same alphabet
 * at compile time. Decode tracks its place within the current group, emits bytes only once the
 * group's four places are filled, and gives no result as soon as a character is out of place.
 */
#include "game/core/save/Base64.h"

#include <array>

namespace game {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The marks are negative so that they cannot collide with the digit values 0 to 63.
constexpr int8_t kInvalid = -1;
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto &entry : table)
        entry = kInvalid;
    for (int i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    table['='] = kPad;
    for (char c : {' ', '\t', '\r', '\n'})
        table[static_cast<uint8_t>(c)] = kSpace;
    return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

} // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, exactly what the
    // writes below fill.
    text.resize((bytes.size() + 2) / 3 * 4);
    char *out = text.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2)
            v |= uint32_t{bytes[i + 1]} << 8;
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t quad = 0;
    int filled = 0;
    int padding = 0;
    bool finished = false; // a padded group ends the text
    for (char c : text) {
        int8_t value = kDecode[static_cast<uint8_t>(c)];
        // Tested before `finished`, so a line break after the padding is still accepted.
        if (value == kSpace)
            continue;
        if (value == kInvalid || finished)
            return std::nullopt;
        if (value == kPad) {
            // Padding only fills the last one or two places of a group.
            if (filled < 2)
                return std::nullopt;
            ++padding;
        } else {
            if (padding > 0)
                return std::nullopt;
            quad = (quad << 6) | static_cast<uint32_t>(value);
        }
        if (++filled < 4)
            continue;
        // Moves the digits to where a full group has them: "TQ==" collects 19 << 6 | 16 = 1232,
        // and 1232 << 12 = 0x4D0000 puts its one byte, 0x4D, on top.
        quad <<= 6 * padding;
        bytes.push_back(static_cast<uint8_t>(quad >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<uint8_t>(quad >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<uint8_t>(quad));
        finished = padding > 0;
        quad = 0;
        filled = 0;
    }
    // An unfinished group is refused, so "TQ=" with three places filled gives no result.
    if (filled != 0)
        return std::nullopt;
    return bytes;
}

} // namespace game
