/*
 * Polls input in LateTick to show the console, and switches its tabs through Select. Initialize
 * collects the tab states, hooks their toggles and selects the first one while the console is
 * hidden. Select remembers its choice, and the show handler selects it again on the next opening.
 */
#include "game/screens/console/UiDebugConsoleViewPresenter.h"

#include "game/screens/console/IUiDebugConsoleTabs.h"
#include "game/ui_framework/ToggleState.h"

#include "engine/input/IInput.h"
#include "engine/kernel/Lifetime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace game {
namespace {

constexpr int kTouchesToOpen = 3;

} // namespace

UiDebugConsoleViewPresenter::UiDebugConsoleViewPresenter(engine::IInput &input, IUiDebugConsoleTabs *tabs)
    : _input(input), _tabs(tabs) {}

void UiDebugConsoleViewPresenter::Initialize() {
    // The tabs start before any panel is shown by the Select call further down.
    if (_tabs != nullptr && View() != nullptr)
        _tabs->StartTabs(*View());
    UiPresenter::Initialize();
    Hide();
    UiDebugConsoleView *view = View();
    if (view == nullptr)
        return;
    if (engine::Button *close = view->buttonClose.Get())
        close->OnClick().Subscribe([this](engine::Unit) { Hide(); }).AddTo(Disposables);
    if (engine::ToggleGroup *group = view->toggleGroup.Get()) {
        for (ToggleState *state : group->GameObject().GetComponentsInChildren<ToggleState>(true)) {
            // Stored before the toggle check, so a state without a toggle still has its panel
            // hidden by Select.
            _toggleStates.emplace_back(*state);
            engine::Toggle *toggle = state->Toggle.Get();
            if (toggle == nullptr)
                continue;
            engine::ObjectRef<ToggleState> ref(*state);
            // The listener lives on the toggle; the token keeps it from
            // reaching a presenter that is gone.
            engine::LifetimeToken alive = _lifetime.Token();
            toggle->AddListener([this, ref, alive](bool isOn) {
                if (isOn && alive.IsAlive())
                    if (ToggleState *selected = ref.Get())
                        Select(*selected);
            });
        }
    }
    if (!_toggleStates.empty())
        if (ToggleState *first = _toggleStates.front().Get())
            Select(*first);
    view->OnShow()
        .Subscribe([this](UiView *) {
            if (ToggleState *last = _lastToggleState.Get())
                Select(*last);
        })
        .AddTo(Disposables);
}

void UiDebugConsoleViewPresenter::Dispose() {
    UiPresenter::Dispose();
    // Ends the tokens held by the toggle listeners, which then return without touching this
    // presenter.
    _lifetime.End();
}

void UiDebugConsoleViewPresenter::Select(ToggleState &toggleState) {
    for (const engine::ObjectRef<ToggleState> &ref : _toggleStates) {
        if (ToggleState *state = ref.Get())
            if (UiView *panel = state->View.Get())
                panel->Hide();
    }
    // Without notifying, since a notification would run the listener and enter Select again.
    if (engine::Toggle *toggle = toggleState.Toggle.Get())
        toggle->SetIsOnWithoutNotify(true);
    if (UiView *panel = toggleState.View.Get())
        panel->Show(true);
    _lastToggleState = engine::ObjectRef<ToggleState>(toggleState);
}

void UiDebugConsoleViewPresenter::LateTick() {
    CheckInput();
}

void UiDebugConsoleViewPresenter::CheckInput() {
    // F12 opens it on a desktop, once per press.
    const bool isF12Held = _input.IsKeyHeld(engine::Key::F12);
    const bool pressedF12 = isF12Held && !_wasF12Held;
    // Updated before the IsShow test, so a press made while the console is open is used up and
    // cannot reopen it after closing.
    _wasF12Held = isF12Held;
    if (pressedF12 && !IsShow()) {
        Show();
        return;
    }
    const int count = _input.TouchCount();
    if (count < 2)
        return;
    int began = 0;
    for (int i = 0; i < count; ++i) {
        if (_input.GetTouch(i).beganThisFrame)
            ++began;
    }
    // Exactly three: touches that began in an earlier frame do not count, and four begun together
    // do not open it.
    if (began == kTouchesToOpen && !IsShow())
        Show();
}

} // namespace game
