#include "engine/reactive/CompositeDisposable.h"

#include <utility>

namespace engine {

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(Subscription item) {
    if (item.IsEmpty())
        return;
    if (_isDisposed) {
        item.Dispose();
        return;
    }
    _items.push_back(std::move(item));
}

void CompositeDisposable::Add(std::shared_ptr<IDisposable> item) {
    if (item)
        Add(Subscription(std::move(item)));
}

void CompositeDisposable::Clear() {
    DisposeItems();
}

void CompositeDisposable::Dispose() {
    _isDisposed = true;
    DisposeItems();
}

void CompositeDisposable::DisposeItems() {
    // Items may add to or clear this bag while they are disposed: work on a
    // detached list and repeat until nothing new arrived.
    while (!_items.empty()) {
        std::vector<Subscription> items;
        items.swap(_items);
        for (Subscription &item : items)
            item.Dispose();
    }
}

} // namespace engine
