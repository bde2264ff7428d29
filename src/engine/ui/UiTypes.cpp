/*
 * Makes the UI usable from content data in two independent steps. RegisterUiTypes has each
 * component class describe its own fields to the registry, in an order that puts shared bases
 * first. AddUiLoaders ties file extensions to functions that turn a file's bytes into an asset.
 */
#include "engine/ui/UiTypes.h"

#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScreenEdgeIndicator.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// The order of the calls matters: a type that builds on another's fields must come after it, so a
// new control belongs below Selectable and a new layout below LayoutGroup.
void RegisterUiTypes(TypeRegistry &registry) {
    RectTransform::RegisterFields(registry);
    Canvas::RegisterFields(registry);
    CanvasScaler::RegisterFields(registry);
    CanvasGroup::RegisterFields(registry);
    FontAsset::RegisterFields(registry);
    Graphic::RegisterFields(registry); // before the graphics that take its fields
    Image::RegisterFields(registry);
    RawImage::RegisterFields(registry);
    Text::RegisterFields(registry);
    Selectable::RegisterFields(registry); // before the controls
    Button::RegisterFields(registry);
    Toggle::RegisterFields(registry);
    ToggleGroup::RegisterFields(registry);
    Slider::RegisterFields(registry);
    ScrollView::RegisterFields(registry);
    Dropdown::RegisterFields(registry);
    InputField::RegisterFields(registry);
    LayoutGroup::RegisterFields(registry); // before the three layouts
    HorizontalOrVerticalLayout::RegisterFields(registry);
    HorizontalLayout::RegisterFields(registry);
    VerticalLayout::RegisterFields(registry);
    GridLayout::RegisterFields(registry);
    SafeArea::RegisterFields(registry);
    Joystick::RegisterFields(registry);
    ScreenEdgeIndicator::RegisterFields(registry);
    ScreenEdgeIndicatorRenderer::RegisterFields(registry);
    // Registered by name alone; no fields are added for it here.
    registry.Type<PointerTrigger>("PointerTrigger");
}

void AddUiLoaders(Resources &resources) {
    // The declared return type turns the result into a base asset pointer, so the sprite and font
    // loaders share one signature.
    auto sprite = [](std::string_view filePath, const std::string &bytes) -> std::unique_ptr<Asset> {
        return Sprite::FromEncoded(filePath, bytes);
    };
    auto font = [](std::string_view filePath, const std::string &bytes) -> std::unique_ptr<Asset> {
        return FontAsset::FromBytes(filePath, bytes);
    };
    // Extensions are given without the dot, and both image formats go through the same decoder
    // entry.
    for (const char *extension : {"png", "jpg"})
        resources.AddLoader(extension, sprite);
    for (const char *extension : {"ttf", "otf", "ttc"})
        resources.AddLoader(extension, font);
}

} // namespace engine
