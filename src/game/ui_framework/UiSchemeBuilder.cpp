/*
 * Applies one request to a list of presenters in the order they were added, and manages the
 * drawing order of their views. A move records sibling indexes by presenter and then shifts the
 * views; RestoreSibling reads those records later. The presenter list and the index map are the
 * only state, and a view is looked up through its presenter on every call.
 */
#include "game/ui_framework/UiSchemeBuilder.h"

#include "game/ui_framework/UiView.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <utility>

namespace game {

void UiSchemeBuilder::Show(bool withAnimation) {
    for (IUiPresenter *presenter : _presenters) {
        if (withAnimation)
            presenter->ShowWithAnimation({});
        else
            presenter->Show();
    }
}

void UiSchemeBuilder::Hide(bool withAnimation) {
    for (IUiPresenter *presenter : _presenters) {
        if (withAnimation)
            presenter->HideWithAnimation({});
        else
            presenter->Hide();
    }
}

void UiSchemeBuilder::Lock() {
    for (IUiPresenter *presenter : _presenters)
        presenter->Lock(true);
}

void UiSchemeBuilder::UnLock() {
    for (IUiPresenter *presenter : _presenters)
        presenter->Lock(false);
}

void UiSchemeBuilder::LockPresenter(IUiPresenter *unlockPresenter) {
    SetLock(unlockPresenter, true);
}

void UiSchemeBuilder::UnlockPresenter(IUiPresenter *unlockPresenter) {
    SetLock(unlockPresenter, false);
}

void UiSchemeBuilder::SetLock(IUiPresenter *member, bool value) {
    for (IUiPresenter *presenter : _presenters) {
        // Matching is by address, and the first hit ends the search because a repeated entry would
        // be the same object.
        if (presenter == member) {
            presenter->Lock(value);
            return;
        }
    }
}

void UiSchemeBuilder::SetAsLastSibling() {
    RecordAndMove(true);
}

void UiSchemeBuilder::SetAsFirstSibling() {
    RecordAndMove(false);
}

void UiSchemeBuilder::RecordAndMove(bool toLast) {
    // Every index is taken before anything moves, so each record is the
    // view's place in the order the restore goes back to.
    for (IUiPresenter *presenter : _presenters) {
        // A second move without a restore in between records the already moved order, so
        // RestoreSibling then returns to that one.
        if (UiView *view = presenter->GetUiView())
            _siblingIndexes[presenter] = view->GetTransform().SiblingIndex();
    }
    for (IUiPresenter *presenter : _presenters) {
        UiView *view = presenter->GetUiView();
        if (view == nullptr)
            continue;
        // Views move one at a time in member order. Members P, Q sent last keep the order P, Q;
        // sent first they end up as Q, P, since Q is put in front of P.
        if (toLast)
            view->GetTransform().SetAsLastSibling();
        else
            view->GetTransform().SetAsFirstSibling();
    }
}

void UiSchemeBuilder::RestoreSibling() {
    std::vector<std::pair<int, engine::Transform *>> recorded;
    for (IUiPresenter *presenter : _presenters) {
        auto found = _siblingIndexes.find(presenter);
        UiView *view = presenter->GetUiView();
        // A member that was never recorded, or has no view now, is left where it stands.
        if (found != _siblingIndexes.end() && view != nullptr)
            recorded.emplace_back(found->second, &view->GetTransform());
    }
    // Out of the way first, then back in ascending order: each insert then
    // lands among exactly the siblings that were before it.
    std::stable_sort(recorded.begin(), recorded.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // For siblings A B C D with members B and D recorded at 1 and 3, sending them first gives D B
    // A C. This loop makes it A C B D, and the next puts B at 1 and D at 3, giving A B C D.
    for (auto &[index, transform] : recorded)
        transform->SetAsLastSibling();
    for (auto &[index, transform] : recorded)
        transform->SetSiblingIndex(index);
}

bool UiSchemeBuilder::HasShowAny(IUiPresenter *&uiPresenter) const {
    for (IUiPresenter *presenter : _presenters) {
        if (presenter->IsShow()) {
            uiPresenter = presenter;
            return true;
        }
    }
    // Overwrites whatever the caller passed in, so a false result never leaves an old pointer
    // behind.
    uiPresenter = nullptr;
    return false;
}

} // namespace game
