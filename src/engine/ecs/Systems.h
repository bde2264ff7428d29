#pragma once
// Systems run over a context: initialise systems once, execute systems every
// frame, cleanup systems after it. `Systems` is a group of them that runs
// each kind in the order added and can pause its reactive systems.

#include <memory>
#include <vector>

namespace engine {

class ISystem {
public:
    virtual ~ISystem() = default;
};

class IInitializeSystem : public virtual ISystem {
public:
    virtual void Initialize() = 0;
};

class IExecuteSystem : public virtual ISystem {
public:
    virtual void Execute() = 0;
};

class ICleanupSystem : public virtual ISystem {
public:
    virtual void Cleanup() = 0;
};

// An execute system that runs over what its collector gathered.
class IReactiveSystem : public IExecuteSystem {
public:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void Clear() = 0;
};

class Systems : public IInitializeSystem, public IExecuteSystem, public ICleanupSystem {
public:
    Systems() = default;
    Systems(const Systems &) = delete;
    Systems &operator=(const Systems &) = delete;

    // Adds a system the caller keeps alive (a scope's instance).
    Systems &Add(ISystem &system);
    // Adds a system this group keeps alive.
    Systems &Add(std::shared_ptr<ISystem> system);

    void Initialize() override;
    void Execute() override;
    void Cleanup() override;

    // Reactive systems, nested groups' included.
    void ActivateReactiveSystems();
    void DeactivateReactiveSystems();
    void ClearReactiveSystems();

    size_t InitializeCount() const { return _initialize.size(); }
    size_t ExecuteCount() const { return _execute.size(); }
    size_t CleanupCount() const { return _cleanup.size(); }

private:
    std::vector<IInitializeSystem *> _initialize;
    std::vector<IExecuteSystem *> _execute;
    std::vector<ICleanupSystem *> _cleanup;
    std::vector<std::shared_ptr<ISystem>> _owned;
};

} // namespace engine
