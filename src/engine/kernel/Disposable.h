#pragma once
// Something that releases what it holds when disposed: subscriptions,
// scheduled calls, scope services. Disposing twice must be harmless.

namespace engine {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace engine
