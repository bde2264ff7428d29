#pragma once
// Screen-edge indicators: a component on a world object that, while the
// object is off screen, shows an arrow at the border of the screen turned
// toward it. The arrows are drawn by a renderer on a screen-space canvas;
// the indicator keeps where its arrow stands so headless code can read it.

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class IPointerCamera;
class Image;
class ScreenEdgeIndicatorRenderer;
class Sprite;
class TypeRegistry;

class ScreenEdgeIndicator : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    // Binds the indicator to a renderer, which then draws its arrow.
    void Init(ScreenEdgeIndicatorRenderer &renderer);
    // A hidden indicator shows no arrow, on screen or off.
    void Show(bool value);
    bool IsShown() const { return _isShown; }
    // Every renderer of the list projects through that camera from now on.
    void SetCamera(const IPointerCamera *camera);
    const std::vector<ObjectRef<ScreenEdgeIndicatorRenderer>> &Renderers() const { return renderers; }

    // Where the arrow stands, as the last renderer update left it: screen
    // pixels from the bottom-left corner, and the direction it points in
    // degrees counter-clockwise from the screen's right.
    bool IsArrowVisible() const { return _isArrowVisible; }
    glm::vec2 ArrowPosition() const { return _arrowPosition; }
    float ArrowAngle() const { return _arrowAngle; }

    // Fields.
    const Sprite *arrowSprite = nullptr; // drawn pointing right
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec2 arrowSize{64.0f, 64.0f}; // canvas units
    std::vector<ObjectRef<ScreenEdgeIndicatorRenderer>> renderers;

private:
    friend class ScreenEdgeIndicatorRenderer;

    void SetArrow(bool visible, glm::vec2 position, float angle);

    bool _isShown = true;
    bool _isArrowVisible = false;
    glm::vec2 _arrowPosition{0.0f};
    float _arrowAngle = 0.0f;
};

// Draws the arrows of the indicators bound to it. It sits on a rectangle of a
// screen-space canvas and projects through the main camera unless given one.
class ScreenEdgeIndicatorRenderer : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    void SetCamera(const IPointerCamera *camera);
    // Keeps an arrow object for the indicator; binding twice is one binding.
    void Add(ScreenEdgeIndicator &indicator);
    size_t Count() const { return _entries.size(); }

    // Places every arrow for the current camera pose; runs each late update.
    // Allocates nothing once every indicator has its arrow.
    void UpdateIndicators();

    // Fields.
    float edgeMargin = 48.0f; // pixels between the screen border and an arrow's centre

protected:
    void OnLateUpdate(float dt) override;
    void OnDestroy() override;

private:
    struct Entry {
        ObjectRef<ScreenEdgeIndicator> indicator;
        ObjectRef<Image> arrow;
    };

    const IPointerCamera *Camera() const;
    Image *MakeArrow(const ScreenEdgeIndicator &indicator);
    void Place(ScreenEdgeIndicator &indicator, Image &arrow, const IPointerCamera &camera, glm::vec2 screen);

    std::vector<Entry> _entries;
    // The camera set, or the main camera once found; the handle tells when it is gone.
    mutable const IPointerCamera *_camera = nullptr;
    mutable ObjectRef<Component> _cameraObject;
};

} // namespace engine
