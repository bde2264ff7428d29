/*
 * Turns the argument list into an AppOptions in one pass from left to right. Plain flags set a
 * bool; options with a value also consume the argument after them, and a repeated option
 * overwrites the earlier value. The first problem ends the pass with a message in `error` and an
 * empty result, so a caller never sees half-read options. The list must not hold the program's own
 * name, which would be refused as an unknown option.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace app {
namespace {

// The whole text must be one number: "12x" stops before `end`, "" and an overflowing value set
// `ec`, and "-1" parses but fails the range test. Zero passes.
bool ParseCount(const std::string &text, long long &out) {
    const char *begin = text.data();
    const char *end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

} // namespace

const char *Usage() {
    return "usage: castle [--headless] [--frames N] [--data-dir DIR] [--input FILE]\n"
           "              [--screenshot FILE] [--ui-develop] [--debug] [--verbose] [--help]\n";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string> &args, std::string &error) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // Stepping `i` here keeps the loop from reading the value as an option of its own.
            out = args[++i];
            return true;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--debug") {
            options.debug = true;
        } else if (arg == "--ui-develop") {
            options.uiDevelop = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--frames") {
            std::string text;
            if (!value(text))
                return std::nullopt;
            long long count = 0;
            if (!ParseCount(text, count)) {
                error = "--frames takes a whole number of frames, got '" + text + "'";
                return std::nullopt;
            }
            options.frames = count;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir))
                return std::nullopt;
        } else if (arg == "--input") {
            if (!value(options.inputScript))
                return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot))
                return std::nullopt;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace app
