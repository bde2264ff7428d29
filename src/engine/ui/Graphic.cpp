/*
 * Binds names to the fields of the basic drawable, the sprite image and the render-target image,
 * so the type registry can reach them by name, and holds the two small accessors that need more
 * than a header.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace engine {

void Graphic::RegisterFields(TypeRegistry &registry) {
    registry.Type<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform *Graphic::Rect() const {
    // Looked up anew on each call, not cached, so callers get whatever rectangle component the
    // object has at that moment.
    return GetComponent<RectTransform>();
}

void Image::RegisterFields(TypeRegistry &registry) {
    // The strings are separate from the enumerators: a new image type or fill method needs an
    // entry here to have a name.
    registry.Enum<ImageType>(
        "ImageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    registry.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial90", FillMethod::Radial90},
                                             {"Radial180", FillMethod::Radial180},
                                             {"Radial360", FillMethod::Radial360}});
    registry.Type<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::_fillAmount);
}

void Image::SetFillAmount(float amount) {
    // Out-of-range values land on the nearer end: 1.3 becomes 1 and -0.2 becomes 0.
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void RawImage::RegisterFields(TypeRegistry &registry) {
    registry.Type<RawImage>("RawImage")
        .Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect);
}

} // namespace engine
