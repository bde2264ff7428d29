/*
 * Runs bake jobs away from the caller, on one worker thread or by hand. Submit queues a job, a
 * build turns it into a result under the same ticket, and TakeFinished hands the results over. In
 * the threaded runner one mutex guards the queues and both flags.
 */
#include "engine/nav/NavUpdateRunner.h"

#include <algorithm>

namespace engine {

// The worker may enter Run at once, so _worker must stay the last member declared, after the
// mutex, conditions and queues it uses.
ThreadedNavUpdateRunner::ThreadedNavUpdateRunner() : _worker([this] { Run(); }) {}

ThreadedNavUpdateRunner::~ThreadedNavUpdateRunner() {
    {
        std::lock_guard lock(_mutex);
        _isStopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    _worker.join();
}

void ThreadedNavUpdateRunner::Submit(NavBakeJob job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void ThreadedNavUpdateRunner::TakeFinished(std::vector<NavBakeDone> &out) {
    std::lock_guard lock(_mutex);
    for (NavBakeDone &done : _finished) {
        out.push_back(std::move(done));
    }
    _finished.clear();
}

void ThreadedNavUpdateRunner::WaitIdle() {
    std::unique_lock lock(_mutex);
    // An empty queue is not enough: the job being baked has already left it, and only _isBusy
    // shows it.
    _idle.wait(lock, [this] { return _jobs.empty() && !_isBusy; });
}

void ThreadedNavUpdateRunner::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _isStopping || !_jobs.empty(); });
        if (_isStopping) {
            return;
        }
        NavBakeJob job = std::move(_jobs.front());
        _jobs.pop_front();
        _isBusy = true;
        // The build runs unlocked, so Submit and TakeFinished do not wait for a whole bake.
        lock.unlock();
        NavBuildResult result = NavMeshBuilder::Build(job.input);
        lock.lock();
        _finished.push_back({job.ticket, std::move(result)});
        _isBusy = false;
        _idle.notify_all();
    }
}

void ManualNavUpdateRunner::Submit(NavBakeJob job) {
    _pending.push_back(std::move(job));
}

void ManualNavUpdateRunner::TakeFinished(std::vector<NavBakeDone> &out) {
    for (NavBakeDone &done : _finished) {
        out.push_back(std::move(done));
    }
    _finished.clear();
}

std::vector<uint64_t> ManualNavUpdateRunner::PendingTickets() const {
    std::vector<uint64_t> tickets;
    for (const NavBakeJob &job : _pending) {
        tickets.push_back(job.ticket);
    }
    return tickets;
}

bool ManualNavUpdateRunner::Complete(uint64_t ticket) {
    auto it =
        std::find_if(_pending.begin(), _pending.end(), [ticket](const NavBakeJob &j) { return j.ticket == ticket; });
    if (it == _pending.end()) {
        return false;
    }
    NavBakeJob job = std::move(*it);
    _pending.erase(it);
    // Results are stored in the order of these calls, whatever order the jobs were submitted in.
    _finished.push_back({job.ticket, NavMeshBuilder::Build(job.input)});
    return true;
}

void ManualNavUpdateRunner::CompleteAll() {
    while (!_pending.empty()) {
        Complete(_pending.front().ticket);
    }
}

} // namespace engine
