/*
 * Gives the content type registry the text names of the Ease values, doing the work once however
 * many modules ask for it.
 */
#include "engine/tween/EaseTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Ease.h"

namespace engine {

// The guard looks the enum up by its C++ type, not by the string "Ease", so repeat calls depend on
// the registry that is passed in and no flag is kept here.
void RegisterEaseType(TypeRegistry &registry) {
    // Several modules ask for it; the first call registers.
    if (registry.FindEnum(typeid(Ease)) != nullptr)
        return;
    // These pairs repeat the name table in Ease.cpp, and nothing ties the two together. A new ease
    // has to be added to the enum, to EvaluateOpen, to that table and to this list, or content and
    // EaseFromName will accept different names.
    registry.Enum<Ease>("Ease", {
                                    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
                                    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
                                    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
                                    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
                                    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
                                    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
                                    {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
                                    {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
                                    {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
                                    {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
                                    {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
                                    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
                                    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
                                    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
                                    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
                                    {"InOutBounce", Ease::InOutBounce},
                                });
}

} // namespace engine
