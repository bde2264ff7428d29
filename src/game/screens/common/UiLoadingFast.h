#pragma once
// A short full-screen fade: the animator plays "loadOn" or "loadOff" and
// the caller hears back after the fade clip's length, on scaled time.

#include "game/ui_framework/UiView.h"

#include "engine/scene/ObjectRef.h"

#include <functional>

namespace engine {
class Animator;
class Image;
} // namespace engine

namespace game {

class ILocalizationSetter;

class UiLoadingFast : public UiView {
public:
    static constexpr const char *ShowTrigger = "loadOn";
    static constexpr const char *HideTrigger = "loadOff";
    static constexpr const char *FadeClip = "LoadingFast";

    static void RegisterType(engine::TypeRegistry &registry);

    // Injection: its texts follow the language for the whole run.
    void Construct(ILocalizationSetter &localizationSetter);

    // From clear to covered, then `complete` (when given) after the clip.
    void ShowAnimation(std::function<void()> complete);
    // From covered to clear, then `complete` (when given) after the clip.
    void HideAnimation(std::function<void()> complete);

    engine::ObjectRef<engine::Animator> animator;
    engine::ObjectRef<engine::Image> image;

private:
    void Play(float startAlpha, const char *trigger, std::function<void()> complete);
};

} // namespace game
