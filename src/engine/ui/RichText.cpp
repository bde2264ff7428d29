/*
 * Splits marked-up text into runs of one colour with a single forward scan and a stack of open
 * colours. Parse looks for each '<', ReadOpenTag decides whether it opens a colour, and Append
 * adds the text before a tag in the colour then on top of the stack. Strip joins the text of the
 * same runs, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <optional>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

void Append(std::vector<ColorRun> &runs, std::string_view text, const Color &color) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), color});
}

// The colour of an opening tag at the start of `text`, and the tag's length.
std::optional<Color> ReadOpenTag(std::string_view text, size_t &length) {
    if (!text.starts_with(kOpen))
        return std::nullopt;
    size_t end = text.find('>', kOpen.size());
    if (end == std::string_view::npos)
        return std::nullopt;
    // `length` is set only when the colour parses; otherwise the caller treats the '<' as text.
    std::optional<Color> color = Color::FromHex(text.substr(kOpen.size(), end - kOpen.size()));
    if (color)
        length = end + 1;
    return color;
}

} // namespace

std::vector<ColorRun> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<ColorRun> runs;
    // The base colour stays at the bottom: a closing tag pops only while more than one colour is
    // on the stack, so back() is valid throughout.
    std::vector<Color> stack{baseColor};
    size_t literalStart = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t next = text.find('<', at);
        if (next == std::string_view::npos)
            break;
        std::string_view rest = text.substr(next);
        size_t length = 0;
        if (std::optional<Color> color = ReadOpenTag(rest, length)) {
            Append(runs, text.substr(literalStart, next - literalStart), stack.back());
            stack.push_back(*color);
        } else if (rest.starts_with(kClose) && stack.size() > 1) {
            Append(runs, text.substr(literalStart, next - literalStart), stack.back());
            stack.pop_back();
            length = kClose.size();
        } else {
            // `literalStart` stays where it was, so "a<b" comes out as one run.
            at = next + 1; // a '<' that opens no colour tag is text
            continue;
        }
        at = next + length;
        literalStart = at;
    }
    Append(runs, text.substr(literalStart), stack.back());
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string plain;
    for (const ColorRun &run : Parse(text, Color{}))
        plain += run.text;
    return plain;
}

} // namespace engine
