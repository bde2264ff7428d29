#pragma once
// A named set of presenters taken from the scope, shown, hidden, locked or
// reordered together and asked whether any of them is open. Each concrete
// group adds its presenters in its Initialize override.

#include "game/ui_framework/IUiPresenter.h"

#include "engine/di/Hooks.h"
#include "engine/di/Scope.h"
#include "engine/di/TypeName.h"
#include "engine/kernel/Log.h"

#include <map>
#include <type_traits>
#include <vector>

namespace game {

class UiSchemeBuilder : public engine::IInitializable {
public:
    explicit UiSchemeBuilder(engine::Scope &container) : _container(container) {}
    ~UiSchemeBuilder() override = default;

    // Start-up hook: a concrete group adds its presenters here.
    void Initialize() override {}

    // Every presenter in order: animated (without a callback) or plain.
    void Show(bool withAnimation);
    void Hide(bool withAnimation);
    void Lock();
    void UnLock();
    // Only the member that is this very object; nothing for a non-member.
    void LockPresenter(IUiPresenter *unlockPresenter);
    void UnlockPresenter(IUiPresenter *unlockPresenter);

    // Drawing order. Each move first records the sibling index of every
    // member's view (replacing older records), then moves the views;
    // RestoreSibling puts the recorded views back and keeps the records.
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void RestoreSibling();

    // The first member in order that is shown; none and false when none is.
    bool HasShowAny(IUiPresenter *&uiPresenter) const;

    const std::vector<IUiPresenter *> &GetPresenters() const { return _presenters; }

protected:
    // The scope's one T, appended; a type the scope lacks is logged and skipped.
    template <class T> void AddPresenter() {
        static_assert(std::is_base_of_v<IUiPresenter, T>, "a group holds presenters");
        T *presenter = _container.TryResolve<T>();
        if (presenter == nullptr) {
            engine::Log::Error("UiSchemeBuilder",
                               "AddPresenter: no " + engine::ShortTypeName<T>() + " in scope " + _container.Name());
            return;
        }
        _presenters.push_back(presenter);
    }

private:
    void SetLock(IUiPresenter *member, bool value);
    void RecordAndMove(bool toLast);

    std::vector<IUiPresenter *> _presenters;
    std::map<IUiPresenter *, int> _siblingIndexes;
    engine::Scope &_container;
};

} // namespace game
