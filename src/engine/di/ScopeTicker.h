#pragma once
// Runs a scope tree in the kernel's frames while it lives: in update, the
// tree's own schedulers, then its per-frame hooks; in late update, the
// schedulers' late calls, then the late hooks; in each fixed step, the
// fixed hooks. Parent scope first throughout.
//
// The app shell:
//
//     Kernel kernel(std::make_unique<FixedStepTimeSource>(1.0 / 60.0), std::make_unique<SystemUtcClock>());
//     Scope app("ProjectContext", kernel.RootScheduler());
//     app.Bind<Kernel>().FromInstance(&kernel);
//     app.Bind<Time>().FromInstance(&kernel.GetTime());
//     app.Install(ProjectContextInstaller{...});
//     if (!app.Build()) return 1;
//     ScopeTicker ticker(kernel, app);
//     while (!kernel.IsQuitRequested()) kernel.RunFrame();
//     kernel.RaiseQuit();
//     app.Dispose();
//
// Child scopes made with app.CreateChild(...) join the tree by themselves.

#include "engine/kernel/Kernel.h"

#include <vector>

namespace engine {

class Scope;

class ScopeTicker {
public:
    ScopeTicker(Kernel &kernel, Scope &root);
    ~ScopeTicker();
    ScopeTicker(const ScopeTicker &) = delete;
    ScopeTicker &operator=(const ScopeTicker &) = delete;

private:
    std::vector<PhaseHandle> _handles;
};

} // namespace engine
