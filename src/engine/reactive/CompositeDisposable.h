#pragma once
// A bag of disposables released together. Once the bag is disposed, anything
// added later is disposed at once, so a late subscription never outlives it.
// The bag also disposes its contents when it is destroyed.

#include "engine/kernel/Disposable.h"
#include "engine/reactive/Subscription.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override;
    CompositeDisposable(const CompositeDisposable &) = delete;
    CompositeDisposable &operator=(const CompositeDisposable &) = delete;

    // Keeps the item until the bag is cleared or disposed; disposes it at
    // once when the bag is already disposed.
    void Add(Subscription item);
    void Add(std::shared_ptr<IDisposable> item);

    // Disposes the contents in the order they were added; the bag stays usable.
    void Clear();
    // Disposes the contents and every later addition.
    void Dispose() override;

    bool IsDisposed() const { return _isDisposed; }
    size_t Count() const { return _items.size(); }

private:
    void DisposeItems();

    std::vector<Subscription> _items;
    bool _isDisposed = false;
};

} // namespace engine
