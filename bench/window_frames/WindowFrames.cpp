// Runs the game from a new profile in a window for a number of frames (1,200
// unless --frames says otherwise) and reports the slowest frame against the
// median frame and the resident memory at frame 300 against the last frame's.
// A frame's time is the period the player sees, from the end of one frame to
// the end of the next, pacing and any wait on the driver included; the work
// inside the frame (pacing left out) is reported beside it. The first second
// is start-up (the boot and level loads behind the loading screen, the first
// draw's shader and font builds): it is shown apart and left out of the
// check. It exits 1 when a later frame takes over twice the median or memory
// grows by more than 10 %. Unless set already, it draws offscreen with one
// llvmpipe thread and plays silently, so runs on different machines compare;
// LP_NUM_THREADS=0 rasterises on the game's own thread, so the drawing's cost
// shows in the frame's work too.

#include "app/AppOptions.h"
#include "app/GameApp.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr long long kStartUpFrames = 60;
constexpr long long kEarlyFrame = 300;
constexpr double kMaxOverMedian = 2.0;
constexpr double kMaxMemoryGrowth = 0.10;
constexpr size_t kSlowFramesListed = 12;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// Per-frame seconds; `first` is the frame number of the first entry.
struct FrameTimes {
    long long first = 1;
    std::vector<double> seconds;

    // The frames from `begin` to `end`, both included.
    FrameTimes Between(long long begin, long long end) const {
        FrameTimes part{begin, {}};
        part.seconds.assign(seconds.begin() + (begin - first), seconds.begin() + (end - first) + 1);
        return part;
    }
    FrameTimes From(long long frame) const {
        return Between(frame, first + static_cast<long long>(seconds.size()) - 1);
    }
    double Slowest() const { return *std::max_element(seconds.begin(), seconds.end()); }
};

struct Run {
    FrameTimes periods; // from frame 2: frame 1 has no frame before it
    FrameTimes work;
    double earlyMegabytes = 0.0;
    double lastMegabytes = 0.0;
};

// Prints the median and slowest frame; returns how many frames took over the limit.
size_t PrintFrames(const char *what, const FrameTimes &times) {
    const double median = Median(times.seconds);
    const auto slowest = std::max_element(times.seconds.begin(), times.seconds.end());
    std::vector<size_t> slow;
    for (size_t i = 0; i < times.seconds.size(); ++i) {
        if (times.seconds[i] > kMaxOverMedian * median)
            slow.push_back(i);
    }
    std::printf("%-6s median %.2f ms, slowest %.2f ms (frame %lld, %.1f x median), %zu over %.0f x", what, median * 1e3,
                *slowest * 1e3, times.first + (slowest - times.seconds.begin()), *slowest / median, slow.size(),
                kMaxOverMedian);
    for (size_t i = 0; i < slow.size() && i < kSlowFramesListed; ++i)
        std::printf("%s%lld (%.1f ms)", i == 0 ? ": " : ", ", times.first + static_cast<long long>(slow[i]),
                    times.seconds[slow[i]] * 1e3);
    std::printf("%s\n", slow.size() > kSlowFramesListed ? ", ..." : "");
    return slow.size();
}

int Report(const Run &run) {
    const long long frames = static_cast<long long>(run.work.seconds.size());
    const FrameTimes startUpPeriods = run.periods.Between(2, kStartUpFrames);
    const FrameTimes startUpWork = run.work.Between(1, kStartUpFrames);
    std::printf("frames %lld; start-up (frames 1-%lld, not checked): slowest frame %.2f ms, slowest work %.2f ms\n",
                frames, kStartUpFrames, startUpPeriods.Slowest() * 1e3, startUpWork.Slowest() * 1e3);
    std::printf("frames %lld-%lld:\n", kStartUpFrames + 1, frames);
    const size_t slowFrames = PrintFrames("frame", run.periods.From(kStartUpFrames + 1));
    PrintFrames("work", run.work.From(kStartUpFrames + 1));
    const double growth = (run.lastMegabytes - run.earlyMegabytes) / run.earlyMegabytes;
    std::printf("resident memory %.1f MB at frame %lld, %.1f MB at frame %lld (%+.1f %%)\n", run.earlyMegabytes,
                kEarlyFrame, run.lastMegabytes, frames, growth * 100.0);
    const bool met = slowFrames == 0 && growth <= kMaxMemoryGrowth;
    std::printf("%s\n", met ? "goal met" : "goal missed");
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    long long frames = 1200;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : "";
        const char *end = value + std::char_traits<char>::length(value);
        if (arg == "--frames" && std::from_chars(value, end, frames).ptr == end && frames > kEarlyFrame) {
            ++i;
            continue;
        }
        std::fprintf(stderr, "usage: window_frames [--frames N]   (N > %lld)\n", kEarlyFrame);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "1", 0);

    std::string dataDir = (std::filesystem::temp_directory_path() / "castle-window-frames-XXXXXX").string();
    if (mkdtemp(dataDir.data()) == nullptr) {
        std::perror("window_frames: no temporary data folder");
        return 2;
    }
    app::AppOptions options;
    options.frames = frames;
    options.dataDir = dataDir;
    Run run;
    run.periods.first = 2;
    std::chrono::steady_clock::time_point lastEnd;
    app::GameApp game(options, [&](long long frame, double seconds) {
        const auto end = std::chrono::steady_clock::now();
        if (frame > 1)
            run.periods.seconds.push_back(std::chrono::duration<double>(end - lastEnd).count());
        lastEnd = end;
        run.work.seconds.push_back(seconds);
        if (frame == kEarlyFrame)
            run.earlyMegabytes = ResidentMegabytes();
        if (frame == frames)
            run.lastMegabytes = ResidentMegabytes();
    });
    const int rc = game.Run();
    std::filesystem::remove_all(dataDir);
    if (rc != 0 || static_cast<long long>(run.work.seconds.size()) != frames) {
        std::fprintf(stderr, "window_frames: the game stopped after %zu frames (exit %d)\n", run.work.seconds.size(),
                     rc);
        return 2;
    }
    return Report(run);
}
