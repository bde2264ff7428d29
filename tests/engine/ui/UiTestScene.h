#pragma once
// A scene with canvases built in code, for the UI tests: a registry with the
// UI types, in-memory content, a scene manager and helpers that add
// rectangles, images and controls.

#include "engine/files/MemoryContentFiles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ui_test {

using namespace engine;

struct RectPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

class UiTestScene : public ::testing::Test {
protected:
    TypeRegistry registry;
    MemoryContentFiles files;
    Resources resources{files, registry};
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<UiEventSystem> events;

    void SetUp() override {
        Screen::Reset();
        RegisterUiTypes(registry);
        scenes = std::make_unique<SceneManager>(resources);
        scenes->CreateScene("ui");
        events = std::make_unique<UiEventSystem>(*scenes);
    }

    void TearDown() override {
        events.reset();
        scenes.reset();
        Screen::Reset();
    }

    // A screen-space canvas at the root of the scene.
    Canvas &MakeCanvas(const std::string &name, int sortingOrder = 0) {
        SceneObject &object = scenes->CreateObject(name);
        object.AddComponent<RectTransform>();
        Canvas &canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = sortingOrder;
        canvas.Refresh();
        return canvas;
    }

    RectTransform &MakeRect(SceneObject &parent, const std::string &name, const RectPlacement &placement = {}) {
        SceneObject &object = scenes->CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto &rect = object.AddComponent<RectTransform>();
        rect.SetAnchors(placement.anchorMin, placement.anchorMax);
        rect.SetPivot(placement.pivot);
        rect.SetSizeDelta(placement.size);
        rect.SetAnchoredPosition(placement.position);
        return rect;
    }

    RectTransform &MakeRect(Component &parent, const std::string &name, const RectPlacement &placement = {}) {
        return MakeRect(parent.GameObject(), name, placement);
    }

    // A button with an image filling its rectangle.
    Button &MakeButton(Component &parent, const std::string &name, const RectPlacement &placement = {}) {
        RectTransform &rect = MakeRect(parent, name, placement);
        rect.GameObject().AddComponent<Image>();
        return rect.GameObject().AddComponent<Button>();
    }

    // Screen rectangle of a UI object, through its world corners.
    static UiRect ScreenRect(RectTransform &rect) {
        auto corners = rect.WorldCorners();
        return UiRect::FromMinMax(glm::vec2(corners[0]), glm::vec2(corners[2]));
    }
};

// Compares rectangles to a hundredth of a unit, naming the case.
inline void ExpectRect(const UiRect &actual, const UiRect &expected, const std::string &what) {
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << ": x";
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << ": y";
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << what << ": width";
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << what << ": height";
}

} // namespace ui_test
