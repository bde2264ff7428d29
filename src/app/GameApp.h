#pragma once
// One run of the game: the kernel loop, in a window or headless, until a quit.

#include "app/AppOptions.h"

#include "engine/kernel/Kernel.h"

#include <functional>

namespace app {

// Runs the frame of the SDK and of the store at the start of every kernel
// frame, so that whatever the game asks of them in any phase (an ad shown
// from a fixed step or by a scheduled call) is answered on a later frame.
// The handle stops it.
engine::PhaseHandle DriveSdk(engine::Kernel &kernel);

// Told after each frame is run and shown, with the frames run so far and the
// seconds the frame took (the pacing sleep left out); benchmarks time frames with it.
using FrameObserver = std::function<void(long long frames, double seconds)>;

class GameApp {
public:
    explicit GameApp(AppOptions options, FrameObserver afterFrame = {});
    // Returns the process exit code: 0 after a normal quit, 1 when start-up failed.
    int Run();

private:
    AppOptions _options;
    FrameObserver _afterFrame;
};

} // namespace app
