#pragma once
// One run of the game: the kernel loop, in a window or headless, until a quit.

#include "app/AppOptions.h"

namespace app {

class GameApp {
public:
    explicit GameApp(AppOptions options);
    // Returns the process exit code: 0 after a normal quit, 1 when start-up failed.
    int Run();

private:
    AppOptions _options;
};

} // namespace app
