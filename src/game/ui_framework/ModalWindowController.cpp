/*
 * Opens notification windows on a shared canvas and switches the canvas off once the last one is
 * gone. UiNotificationOk has the factory make a window, CreateWindow places and shows it, and
 * either button runs DestroyWindow and then the caller's handler. Destruction is delayed, so the
 * decision is left to a next-frame check that compares the canvas's child count with the one found
 * at construction and repeats while a child is still waiting to be destroyed. Construct must come
 * before the first window, as it supplies the factory and the scheduler.
 */
#include "game/ui_framework/ModalWindowController.h"

#include "game/ui_framework/UiViewExtensions.h"

#include "engine/di/Scope.h"
#include "engine/kernel/Log.h"
#include "engine/kernel/Scheduler.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <utility>

namespace game {
namespace {

constexpr const char *kOwner = "ModalWindowController";

} // namespace

ModalWindowController::ModalWindowController(engine::SignalBus &signalBus, engine::ObjectRef<engine::Canvas> canvas)
    : _canvas(canvas), _signalBus(signalBus) {
    engine::Canvas *modal = _canvas.Get();
    if (modal == nullptr) {
        engine::Log::Error(kOwner, "no modal canvas: notification windows cannot open");
        return;
    }
    // The baseline for DeactivateIfEmpty: the canvas must hold just its fixed content at this
    // moment, and that content must keep its count afterwards.
    _childCanvasDefaultCount = modal->GetTransform().ChildCount();
    if (modal->GameObject().ActiveSelf())
        modal->GameObject().SetActive(false);
}

ModalWindowController::~ModalWindowController() {
    *_alive = false;
    // Each pending check captures this, so none may run after the controller is gone.
    for (engine::CallHandle &check : _pendingChecks)
        check.Cancel();
}

void ModalWindowController::Construct(game::UiNotificationOk::Factory &factoryUiNotificationOk, engine::Scope &scope) {
    _factoryUiNotificationOk = &factoryUiNotificationOk;
    _scheduler = &scope.GetScheduler();
}

UiView *ModalWindowController::UiNotificationOk(const std::string &description, std::function<void()> handlerClose) {
    if (_factoryUiNotificationOk == nullptr || _canvas.IsNone()) {
        engine::Log::Error(kOwner,
                           "UiNotificationOk: no window factory or modal canvas; \"" + description + "\" is not shown");
        return nullptr;
    }
    game::UiNotificationOk *window = _factoryUiNotificationOk->Create();
    if (window == nullptr)
        return nullptr; // the factory logged why
    CreateWindow(*window);
    if (engine::Text *text = window->textDescription.Get())
        text->SetText(description);

    engine::ObjectRef<engine::SceneObject> object(window->GameObject());
    // Each button's subscription gets its own copy of the closure; the shared pointer makes the
    // copies call the same handler object.
    auto handler = std::make_shared<std::function<void()>>(std::move(handlerClose));
    std::weak_ptr<bool> alive = _alive;
    auto close = [this, alive, object, handler] {
        if (alive.expired())
            return;
        // The window is destroyed before the handler runs, and the check waits for a later frame.
        // A handler may therefore open the next window: it is counted by then and the canvas stays
        // active.
        DestroyWindow(object.Get());
        if (*handler)
            (*handler)();
    };
    engine::LifetimeToken lifetime = window->Lifetime();
    for (engine::Button *button : {window->buttonOk.Get(), window->buttonCloseBg.Get()}) {
        if (button != nullptr)
            button->OnClick().Subscribe(close).AddTo(lifetime);
    }
    return window;
}

void ModalWindowController::CreateWindow(game::UiNotificationOk &window) {
    engine::Canvas *modal = _canvas.Get();
    if (modal == nullptr)
        return;
    if (!modal->GameObject().ActiveSelf())
        modal->GameObject().SetActive(true);
    engine::Transform &transform = window.GetTransform();
    // Parented first, because the local position and scale set below are relative to the canvas.
    transform.SetParent(&modal->GetTransform(), false);
    if (auto *rect = window.GetComponent<engine::RectTransform>()) {
        rect->SetLocalPosition(glm::vec3(0.0f));
        rect->SetSizeDelta(glm::vec2(0.0f));
    } else {
        transform.SetLocalPosition(glm::vec3(0.0f));
    }
    transform.SetLocalScale(glm::vec3(1.0f));
    UiViewExtensions::AddSignalClick(window, _signalBus);
    engine::RectTransform *body = window.Body.Get();
    engine::CanvasGroup *group = window.CanvasGroup.Get();
    if (body == nullptr || group == nullptr) {
        engine::Log::Error(kOwner,
                           "CreateWindow: " + window.Name() + " has no Body or CanvasGroup; shown without a fade");
        return;
    }
    UiViewExtensions::FadeIn(&window, *body, *group, {});
}

void ModalWindowController::DestroyWindow(engine::SceneObject *window) {
    if (window != nullptr)
        engine::Destroy(*window);
    ScheduleCheck();
}

void ModalWindowController::ScheduleCheck() {
    if (_scheduler == nullptr) {
        engine::Log::Error(kOwner, "not injected: the modal canvas stays as it is");
        return;
    }
    // The destruction takes effect at the end of a frame; look again in a later one.
    std::erase_if(_pendingChecks, [](const engine::CallHandle &check) { return !check.IsActive(); });
    // The handle is kept so that the destructor can cancel it, and finished ones are dropped first
    // to stop the list growing. Overlapping checks do no harm, as each counts the children afresh.
    _pendingChecks.push_back(_scheduler->NextFrame([this] { DeactivateIfEmpty(); }));
}

void ModalWindowController::DeactivateIfEmpty() {
    engine::Canvas *modal = _canvas.Get();
    if (modal == nullptr)
        return;
    engine::Transform &transform = modal->GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        // A window closed after this frame's destruction pass is still there: wait for it.
        if (transform.GetChild(i).GameObject().IsDestroyPending()) {
            // Counting now would include the dying window: with two fixed children and one window
            // closing, three differs from two, and this check would leave the canvas active.
            ScheduleCheck();
            return;
        }
    }
    // With two fixed children, a window still open makes three and keeps the canvas on; closing
    // that window schedules another check.
    if (transform.ChildCount() == _childCanvasDefaultCount)
        modal->GameObject().SetActive(false);
}

} // namespace game
