/*
 * Checks that one code point is decoded at a byte offset and that encoding reverses it. A table
 * covers accepted and refused byte sequences, then a round trip covers the limits of each encoded
 * length. A length of 0 is how the decoder reports a refusal.
 */
#include "engine/kernel/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace engine {
namespace {

TEST(Utf8, DecodesOnlyWellFormedShortestSequences) {
    struct Row {
        const char *what;
        std::string bytes;
        size_t length; // 0: no UTF-8
        char32_t code;
    } rows[] = {
        {"ASCII", "A", 1, U'A'},
        {"two bytes", "\xc3\xa4", 2, U'ä'},
        {"three bytes", "\xe2\x82\xac", 3, U'€'},
        {"four bytes", "\xf0\x9f\x8c\xb3", 4, U'\U0001F333'},
        {"last code point", "\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
        {"followed by more", "\xc3\xa4x", 2, U'ä'},
        {"lone continuation byte", "\x80", 0, 0},
        {"overlong two bytes", "\xc0\x80", 0, 0},
        {"overlong three bytes", "\xe0\x80\x80", 0, 0},
        {"overlong four bytes", "\xf0\x80\x80\x80", 0, 0},
        {"surrogate", "\xed\xa0\x80", 0, 0},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 0, 0},
        {"five-byte lead", "\xf8\x88\x80\x80\x80", 0, 0},
        {"cut short", "\xe2\x82", 0, 0},
        {"bad continuation", "\xc3(", 0, 0},
    };
    for (const Row &row : rows) {
        // Reset for each row, since refused rows expect 0 and a code left from the row before
        // would fail them.
        char32_t code = 0;
        EXPECT_EQ(DecodeUtf8(row.bytes, 0, code), row.length) << row.what;
        EXPECT_EQ(static_cast<uint32_t>(code), static_cast<uint32_t>(row.code)) << row.what;
    }
    char32_t code = 0;
    EXPECT_EQ(DecodeUtf8("x\xc3\xa4", 1, code), 2u) << "decodes at the offset given";
    EXPECT_EQ(DecodeUtf8("\xc3\xa4", 1, code), 0u) << "a continuation byte alone";
}

TEST(Utf8, AppendsEveryLengthAndReadsBack) {
    // Pairs such as 0x7F and 0x80 lie on both sides of a change in length; 0xD7FF and 0xE000
    // enclose the surrogates.
    for (char32_t code : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        std::string bytes = "x";
        AppendUtf8(bytes, code);
        char32_t read = 0;
        // The leading "x" must survive the append, so the encoded length is the size less one.
        EXPECT_EQ(DecodeUtf8(bytes, 1, read), bytes.size() - 1) << std::hex << static_cast<uint32_t>(code);
        EXPECT_EQ(static_cast<uint32_t>(read), static_cast<uint32_t>(code)) << std::hex << static_cast<uint32_t>(code);
    }
}

} // namespace
} // namespace engine
