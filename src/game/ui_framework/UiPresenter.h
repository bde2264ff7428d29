#pragma once
// Presenters: plain objects made by the level scope that wire a view's
// buttons to the click signal, open and close the view and announce every
// opening and closing on the signal bus.
//
// `UiPresenter<>` is the common root (start-up and dispose hooks that do
// nothing). `UiPresenter<T>` serves a view of type `T`; its four base fields
// are set by the registration (DiContainerUiExtensions) through `Construct`
// after the constructor and before `Initialize`. Derived presenters take
// their own dependencies as constructor arguments (and define no
// `Construct` of their own, which would hide this one), call the base
// `Initialize` first in theirs, and add every subscription to `Disposables`.

#include "game/core/signals/AppSignals.h"
#include "game/core/signals/LevelSignals.h"
#include "game/ui_framework/ILocalizationProvider.h"
#include "game/ui_framework/ILocalizationSetter.h"
#include "game/ui_framework/IUiPresenter.h"
#include "game/ui_framework/UiView.h"
#include "game/ui_framework/UiViewExtensions.h"

#include "engine/di/Hooks.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/signals/SignalBus.h"

#include <string>
#include <type_traits>
#include <vector>

namespace game {

// `UiPresenter<>`: the root.
template <> class UiPresenter<void> : public engine::IInitializable, public engine::IDisposable {
public:
    ~UiPresenter() override = default;

    void Initialize() override {}
    void Dispose() override {}
};

namespace detail {
// Every button active under the view: enabled = !locked.
void LockButtons(UiView &view, bool value);
} // namespace detail

template <class T> class UiPresenter : public UiPresenter<>, public IUiPresenter {
    static_assert(std::is_base_of_v<UiView, T>, "a presenter's view derives from UiView");

public:
    using ViewType = T;

    UiPresenter() = default;

    // Field injection: the registration calls it (through Scope::Inject)
    // once, after construction and before Initialize.
    void Construct(T &view, ILocalizationProvider &localization, ILocalizationSetter &localizationSetter,
                   engine::SignalBus &signalBus) {
        _view = engine::ObjectRef<T>(view);
        _localization = &localization;
        _localizationSetter = &localizationSetter;
        _signalBus = &signalBus;
    }

    T *View() const { return _view.Get(); }
    ILocalizationProvider *Localization() const { return _localization; }

    // Registers the view for localisation, then wires its active buttons and
    // toggles to the click signal.
    void Initialize() override {
        LocalizableInit();
        if (T *view = View())
            UiViewExtensions::AddSignalClick(*view, *_signalBus);
    }
    void Dispose() override { Disposables.Dispose(); }

    engine::Observable<UiPresenter<> *> OnShow() const override { return _onShow.AsObservable(); }
    engine::Observable<UiPresenter<> *> OnHide() const override { return _onHide.AsObservable(); }
    bool IsShow() const override {
        T *view = View();
        return view != nullptr && view->IsShow();
    }
    void Lock(bool value) override {
        if (T *view = View())
            detail::LockButtons(*view, value);
    }
    UiView *GetUiView() const override { return View(); }

    // No state check: showing a shown presenter repeats every step.
    void Show() override {
        T *view = View();
        if (view != nullptr)
            view->Show(true);
        _onShow.OnNext(this);
        _signalBus->Fire(SignalShowView{view});
        PlayFeedbacksShow(view != nullptr ? view->FeedbackShow() : nullptr);
    }
    // The presenter emits and both signals fire whatever the view's state.
    void Hide() override {
        T *view = View();
        if (view != nullptr)
            view->Hide();
        _onHide.OnNext(this);
        _signalBus->Fire(SignalHideView{view});
        PlayFeedbacksShow(view != nullptr ? view->FeedbackHide() : nullptr);
    }
    void HideWithAnimation(std::function<void()> complete) override {
        Hide();
        if (complete)
            complete();
    }
    void ShowWithAnimation(std::function<void()> complete) override {
        Show();
        if (complete)
            complete();
    }

    std::string Translate(const std::string &key, const std::vector<std::string> &obj) {
        return _localization->Get(key, obj);
    }
    void LocalizableInit() { _localizationSetter->InitLocalizable(GetUiView()); }
    // Used for the show and the hide feedback; an empty one is fired too.
    void PlayFeedbacksShow(engine::FeedbackPlayer *feedback) { _signalBus->Fire(SignalPlayFeedback{feedback}); }

protected:
    engine::CompositeDisposable Disposables;
    engine::Subject<UiPresenter<> *> _onShow;
    engine::Subject<UiPresenter<> *> _onHide;
    engine::ObjectRef<T> _view;
    ILocalizationProvider *_localization = nullptr;
    ILocalizationSetter *_localizationSetter = nullptr;
    engine::SignalBus *_signalBus = nullptr;
};

} // namespace game
