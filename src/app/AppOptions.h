#pragma once
// Command-line options of the `castle` program.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<long long> frames; // quit after this many frames
    std::string dataDir;             // empty: the user's data folder
    std::string inputScript;         // scripted joystick input
    std::string screenshot;          // PNG of the last frame
    bool uiDevelop = false;          // start in the UI development scene instead of "game"
    bool debug = false;              // a debug build type: the developer console exists
    bool verbose = false;
    bool help = false;
};

// Parses argv; on failure returns nothing and says why in `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string> &args, std::string &error);

const char *Usage();

} // namespace app
