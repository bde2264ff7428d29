#pragma once
// Fits its rectangle to the screen's safe area (its parent should fill the
// screen, as a canvas does) and reports the unsafe region: its rectangle in
// canvas units holds the left and bottom insets as x and y and the total
// horizontal and vertical insets as width and height; all zero on desktop.

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class TypeRegistry;

class SafeArea : public Component {
public:
    static void RegisterFields(TypeRegistry &registry);

    // Re-reads the screen; the UI system calls it when the screen or its
    // safe area changes, or a canvas comes or goes.
    void Apply();
    UiRect UnsafeRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { Apply(); }
};

} // namespace engine
