#pragma once
// Where asynchronous bakes run: a worker thread in the game, or a manual twin
// that tests complete one by one, in any order.

#include "engine/nav/NavMeshBuilder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

struct NavBakeJob {
    uint64_t ticket = 0;
    NavBuildInput input;
};

struct NavBakeDone {
    uint64_t ticket = 0;
    NavBuildResult result;
};

class INavUpdateRunner {
public:
    virtual ~INavUpdateRunner() = default;
    // Main thread: hands over a job; its snapshot is the job's own.
    virtual void Submit(NavBakeJob job) = 0;
    // Main thread: moves the finished bakes, in finishing order, into `out`.
    virtual void TakeFinished(std::vector<NavBakeDone> &out) = 0;
};

// One worker thread; it sees only the jobs' snapshots, never the scene.
class ThreadedNavUpdateRunner final : public INavUpdateRunner {
public:
    ThreadedNavUpdateRunner();
    // Waits for the running bake; queued ones are dropped.
    ~ThreadedNavUpdateRunner() override;

    void Submit(NavBakeJob job) override;
    void TakeFinished(std::vector<NavBakeDone> &out) override;
    // Blocks until every submitted job has finished (tests and tools).
    void WaitIdle();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<NavBakeJob> _jobs;
    std::vector<NavBakeDone> _finished;
    bool _isBusy = false;
    bool _isStopping = false;
    std::thread _worker;
};

// Holds jobs until the test completes them; Complete bakes on the calling thread.
class ManualNavUpdateRunner final : public INavUpdateRunner {
public:
    void Submit(NavBakeJob job) override;
    void TakeFinished(std::vector<NavBakeDone> &out) override;

    size_t PendingCount() const { return _pending.size(); }
    std::vector<uint64_t> PendingTickets() const;
    // Bakes the job of `ticket`; false when no such job waits.
    bool Complete(uint64_t ticket);
    void CompleteAll();

private:
    std::vector<NavBakeJob> _pending;
    std::vector<NavBakeDone> _finished;
};

} // namespace engine
