#pragma once
// Registers the UI framework's content types (views, the localisation item
// row, the flip card, the canvas matcher, the toggle indicator, the grid
// cell sizer). Run it before registering any view derived from these, so
// that `.Base<UiView>()` and `.Base<UiViewCanvasGroup>()` find them.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterUiFrameworkTypes(engine::TypeRegistry &registry);

} // namespace game
