#pragma once
// The program's own composition, headless in-process, played as a player
// plays it: the joystick is steered frame by frame towards named scene
// objects and buttons are tapped at their screen points, both through the
// same scripted touches a `--input` replay feeds. Every step has a frame
// limit and fails naming the step. The input it played is kept as a script,
// so a run can be written out and replayed by the program.

#include "game/buildings/ShippedLevelFixture.h"

#include "game/core/scenes/ISceneController.h"

#include "engine/camera/Camera.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace travel_test {

class TravelRun : public shipped_test::ShippedLevel {
protected:
    void TearDown() override {
        events.reset();
        shipped_test::ShippedLevel::TearDown();
    }

    // Composes the game and feeds the scripted touches to the UI each frame,
    // before the scene's components update, as the program does.
    void StartGame() {
        LoadGame();
        services.input.SetTarget(&input);
        events = std::make_unique<engine::UiEventSystem>(*services.scenes, &input);
        phases.push_back(kernel.AddPhaseCallback(engine::FramePhase::Update, engine::PhaseOrder::kScene - 1,
                                                 "UiEventSystem", [this] { FeedFrame(); }));
    }

    // Frames until `isDone` holds; false, and a failure naming `step`, after `limit` frames.
    bool Await(const std::string &step, const std::function<bool()> &isDone, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (isDone())
                return true;
            kernel.RunFrame();
        }
        if (isDone())
            return true;
        ADD_FAILURE() << "step \"" << step << "\" did not finish within " << limit << " frames";
        return false;
    }
    // The same, on the wall clock too: level loads bake meshes on a worker thread.
    bool AwaitLoad(const std::string &step, const std::function<bool()> &isDone, int limit) {
        return Await(
            step,
            [&] {
                services.navigationRunner->WaitIdle();
                return isDone();
            },
            limit);
    }

    // The level scope of the prepared level with that scene name; null before.
    engine::Scope *PreparedLevel(const std::string &scene) {
        engine::Scope *scope = LevelScopeWith<game::IBattleController>();
        if (scope == nullptr || scope->Resolve<game::ISceneController>().GetLastLevelName() != scene ||
            !scope->Resolve<game::IBattleController>().IsLevelPrepareComplete())
            return nullptr;
        return scope;
    }
    engine::Scope *AwaitLevel(const std::string &step, const std::string &scene, int limit = 5400) {
        engine::Scope *scope = nullptr;
        AwaitLoad(
            step, [&] { return (scope = PreparedLevel(scene)) != nullptr; }, limit);
        return scope;
    }

    // The first object of that name, or of that path under it ("Root/Child/Leaf"); a
    // root made from a template (a screen) goes by its template's name too.
    engine::SceneObject *Find(const std::string &path) const {
        const std::string root = path.substr(0, path.find('/'));
        const std::string rest = root.size() < path.size() ? path.substr(root.size() + 1) : std::string();
        for (engine::Transform *transform : services.scenes->FindObjectsOfType<engine::Transform>(true)) {
            const std::string &name = transform->GameObject().Name();
            if (name != root && name != root + "(Clone)")
                continue;
            engine::Transform *found = rest.empty() ? transform : transform->Find(rest);
            if (found != nullptr)
                return &found->GameObject();
        }
        return nullptr;
    }

    // Steers the leader until he stands within `radius` of the named object, then lets go of the stick.
    bool WalkTo(const std::string &step, const std::string &target, float radius, int limit) {
        return WalkToPoint(
            step,
            [this, target]() -> std::optional<glm::vec3> {
                engine::SceneObject *object = Find(target);
                if (object == nullptr)
                    return std::nullopt;
                return object->GetTransform().Position();
            },
            radius, limit);
    }
    bool WalkToPoint(const std::string &step, const std::function<std::optional<glm::vec3>()> &target, float radius,
                     int limit) {
        const bool arrived = Await(
            step,
            [&] {
                std::optional<glm::vec3> leader = LeaderPosition();
                std::optional<glm::vec3> goal = target();
                if (!leader || !goal) {
                    stick = glm::vec2(0.0f);
                    return false;
                }
                glm::vec3 offset = *goal - *leader;
                offset.y = 0.0f;
                if (glm::length(offset) <= radius) {
                    stick = glm::vec2(0.0f);
                    return true;
                }
                stick = StickTowards(offset);
                return false;
            },
            limit);
        stick = glm::vec2(0.0f);
        return arrived;
    }

    // Taps the button at that path once it shows and takes pointers, until the tap clicks it.
    bool Press(const std::string &step, const std::string &path, int limit) {
        bool clicked = false;
        engine::Subscription watch;
        engine::Button *watched = nullptr;
        const bool done = Await(
            step,
            [&] {
                if (clicked)
                    return true;
                std::optional<glm::vec2> point = TapPoint(path);
                if (!point)
                    return false;
                engine::Button *button = Find(path)->GetComponent<engine::Button>();
                if (button != watched) {
                    watched = button;
                    watch = button->OnClick().Subscribe([&clicked] { clicked = true; });
                }
                pendingTaps.push_back(*point);
                return false;
            },
            limit);
        watch.Dispose();
        return done;
    }
    // Frames until the button no longer takes a tap (its screen has gone).
    bool AwaitGone(const std::string &step, const std::string &path, int limit) {
        return Await(
            step, [&] { return !TapPoint(path).has_value(); }, limit);
    }
    // Where a tap lands on the button: its centre, if the button is what a tap there hits.
    std::optional<glm::vec2> TapPoint(const std::string &path) {
        engine::SceneObject *object = Find(path);
        engine::Button *button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        if (button == nullptr || !object->ActiveInHierarchy() || !button->IsInteractable())
            return std::nullopt;
        auto *rect = object->GetComponent<engine::RectTransform>();
        auto *canvas = object->GetComponentInParent<engine::Canvas>(true);
        if (rect == nullptr || canvas == nullptr)
            return std::nullopt;
        const auto corners = rect->WorldCorners();
        const glm::vec2 point = canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f);
        for (engine::SceneObject *hit = events->Raycast(point); hit != nullptr;) {
            if (hit == object)
                return point;
            engine::Transform *parent = hit->GetTransform().Parent();
            hit = parent != nullptr ? &parent->GameObject() : nullptr;
        }
        return std::nullopt;
    }

    // Frames with the stick let go, up to frame `frame`.
    void IdleUntil(int frame) {
        stick = glm::vec2(0.0f);
        while (Frame() < frame)
            kernel.RunFrame();
    }

    // Everything played so far as a `--input` file, up to this frame (a last, released stick). The program
    // boots through the same scene at the same fixed step, so the frames are its own.
    std::string ScriptText() const {
        std::string text = "{\"frames\": [";
        char entry[96];
        for (const Played &at : played) {
            std::snprintf(entry, sizeof entry, "\n  {\"frame\": %d, \"%s\": [%.9g, %.9g]},", at.frame,
                          at.isTap ? "tap" : "joystick", at.vector.x, at.vector.y);
            text += entry;
        }
        return text + "\n  {\"frame\": " + std::to_string(Frame()) + ", \"joystick\": [0, 0]}\n]}\n";
    }

    std::optional<glm::vec3> LeaderPosition() {
        engine::Scope *scope = LevelScopeWith<game::ICharactersController>();
        engine::Transform *leader =
            scope != nullptr ? scope->Resolve<game::ICharactersController>().PlayerMainTransform() : nullptr;
        if (leader == nullptr)
            return std::nullopt;
        return leader->Position();
    }
    int Frame() const { return static_cast<int>(kernel.GetTime().FrameCount()); }

    engine::ScriptedInput input;
    std::unique_ptr<engine::UiEventSystem> events;
    // Everything played so far, by frame: the stick as it was held and each tap.
    engine::InputScript script;
    glm::vec2 stick{0.0f};

private:
    void FeedFrame() {
        const int frame = Frame();
        engine::Joystick *joystick = services.scenes->FindObjectOfType<engine::Joystick>();
        // A stick reset under a held finger (the input hidden and shown again)
        // ignores that finger, so it lifts for a frame and touches again.
        glm::vec2 held = stick;
        const bool isHeld = input.IsHeld(engine::InputScriptPlayer::kStickTouchId);
        if (isHeld && joystick != nullptr && stickTaken && !joystick->IsDragged())
            held = glm::vec2(0.0f);
        stickTaken = isHeld && joystick != nullptr && joystick->IsDragged();
        if (held != lastStick || frame == 0) {
            script.SetJoystick(frame, held);
            played.push_back({frame, false, held});
        }
        lastStick = held;
        for (glm::vec2 point : pendingTaps) {
            script.AddTap(frame, point);
            played.push_back({frame, true, point});
        }
        pendingTaps.clear();
        input.NextFrame();
        // This frame's part of the script, played as the program plays a replay.
        engine::InputScript now;
        now.SetJoystick(frame, held);
        for (glm::vec2 point : script.TapsAt(frame))
            now.AddTap(frame, point);
        player.emplace(std::move(now));
        player->ApplyFrame(frame, input, joystick != nullptr ? joystick->Geometry() : std::nullopt);
        events->Update();
    }
    // The stick vector that moves the leader along `offset` under the main camera's view.
    glm::vec2 StickTowards(const glm::vec3 &offset) const {
        engine::Camera *camera = engine::Camera::Main(*services.scenes);
        glm::vec3 right(1.0f, 0.0f, 0.0f);
        glm::vec3 forward(0.0f, 0.0f, 1.0f);
        if (camera != nullptr) {
            right = camera->GetTransform().TransformDirection(right);
            forward = camera->GetTransform().TransformDirection(forward);
        }
        // Solve right·x + forward·y = offset on the ground plane.
        const float det = right.x * forward.z - forward.x * right.z;
        if (std::abs(det) < 1e-5f)
            return glm::vec2(0.0f);
        glm::vec2 vector((offset.x * forward.z - forward.x * offset.z) / det,
                         (right.x * offset.z - offset.x * right.z) / det);
        return glm::normalize(vector);
    }

    struct Played {
        int frame;
        bool isTap; // else a stick vector held from this frame on
        glm::vec2 vector;
    };
    std::vector<Played> played; // `script`'s entries in the order played

    glm::vec2 lastStick{0.0f};
    bool stickTaken = false; // the stick followed the held finger last frame
    std::optional<engine::InputScriptPlayer> player;
    std::vector<glm::vec2> pendingTaps;
};

} // namespace travel_test
