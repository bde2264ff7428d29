#pragma once
// An off-screen image a camera can draw into instead of the screen, as
// content: {"type": "RenderTexture", "fields": {"width": 256, "height": 256}}.
// The renderer owns the GPU side, keyed by this asset.

#include "engine/scene/Asset.h"

namespace engine {

class RenderTexture final : public Asset {
public:
    int width = 256;
    int height = 256;
};

} // namespace engine
