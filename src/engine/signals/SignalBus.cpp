/*
 * Holds the non-template half of the bus: teardown, the bookkeeping of subscriptions that live in
 * a parent's channels, and the error logging used by the header's templates.
 */
#include "engine/signals/SignalBus.h"

#include "engine/kernel/Log.h"

#include <algorithm>

namespace engine {

SignalBus::SignalBus() = default;

SignalBus::SignalBus(SignalBus &parent) : _parent(&parent) {}

SignalBus::~SignalBus() {
    Dispose();
}

void SignalBus::Dispose() {
    if (_isDisposed)
        return;
    _isDisposed = true;
    for (auto &[type, channel] : _channels)
        channel->Clear();
    // The loop walks a local list, so nothing that runs during a handle's disposal can change it
    // through _forwarded.
    auto forwarded = std::move(_forwarded);
    _forwarded.clear();
    for (Forwarded &f : forwarded)
        f.handle.Dispose();
}

void SignalBus::Track(const Subscription &handle, std::weak_ptr<void> entry) {
    // Sweeping at twice the survivors keeps sweeps rare: 20 live entries out of 32 move the
    // threshold to 40.
    if (_forwarded.size() >= _pruneAt) {
        std::erase_if(_forwarded, [](const Forwarded &f) { return f.entry.expired(); });
        _pruneAt = std::max<size_t>(16, _forwarded.size() * 2);
    }
    _forwarded.push_back({handle, std::move(entry)});
}

void SignalBus::ReportUndeclared(std::string_view action, const char *name) const {
    Log::Error("SignalBus", Log::Format("{0} was {1} but is not declared", name, action));
}

void SignalBus::ReportDuplicate(const char *name) const {
    Log::Error("SignalBus", Log::Format("{0} is already declared", name));
}

} // namespace engine
