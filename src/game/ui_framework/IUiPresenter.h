#pragma once
// What groups and the window service drive a screen through.

#include "engine/reactive/Observable.h"

#include <functional>

namespace game {

// The presenters' root is `UiPresenter<>`; `UiPresenter<T>` serves a view of type T.
template <class T = void> class UiPresenter;
class UiView;

class IUiPresenter {
public:
    virtual ~IUiPresenter() = default;

    // The presenter after every show, and after every hide.
    virtual engine::Observable<UiPresenter<> *> OnShow() const = 0;
    virtual engine::Observable<UiPresenter<> *> OnHide() const = 0;
    virtual void Show() = 0;
    // `complete` may be empty; when given it runs once the view is open.
    virtual void ShowWithAnimation(std::function<void()> complete) = 0;
    virtual void Hide() = 0;
    virtual void HideWithAnimation(std::function<void()> complete) = 0;
    virtual bool IsShow() const = 0;
    // True disables every button active under the view; false enables them.
    virtual void Lock(bool value) = 0;
    virtual UiView *GetUiView() const = 0;
};

} // namespace game
