#pragma once
// Draws the loaded scenes with OpenGL: for each camera in depth order, the
// lit mesh primitives of the layers it sees, then sprites, line ribbons and
// camera-facing particle quads. It reads the scenes and never changes them;
// particles are simulated here. Needs the window's GL context to be current.

#include "platform/GlTexture.h"
#include "platform/ParticleSimulator.h"
#include "platform/RenderCamera.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneManager;
class Sprite;
} // namespace engine

namespace platform {

class SceneRenderer {
public:
    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<SceneRenderer> Create(std::string &error);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer &) = delete;
    SceneRenderer &operator=(const SceneRenderer &) = delete;

    // Moves particles on by `dt`, then draws every camera into its target or
    // onto the screen of `width` × `height` pixels.
    void Render(const engine::SceneManager &scenes, std::vector<RenderCamera> cameras, int width, int height, float dt);
    // The same with the scenes' own cameras.
    void Render(const engine::SceneManager &scenes, int width, int height, float dt);

    // The GL texture a camera target draws into; 0 before it first drew.
    unsigned TargetTexture(const void *key) const;
    unsigned TargetTextureNamed(const std::string &name) const;
    // A target's pixels as RGBA, bottom row first; empty for an unknown key.
    std::vector<uint8_t> ReadTarget(const void *key) const;

    const ParticleSimulator &Particles() const { return _particles; }

private:
    struct Target {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depth = 0;
        int width = 0;
        int height = 0;
        std::string name;
    };
    struct Mesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        int count = 0;
    };
    struct QuadVertex {
        float position[3];
        float uv[2];
        float color[4];
    };
    struct Frame; // what one camera draws with

    SceneRenderer() = default;
    bool Build(std::string &error);
    void DrawCamera(const engine::SceneManager &scenes, const RenderCamera &camera, int screenWidth, int screenHeight);
    void DrawMeshes(const engine::SceneManager &scenes, const Frame &frame);
    void DrawSprites(const engine::SceneManager &scenes, const Frame &frame);
    void DrawLines(const engine::SceneManager &scenes, const Frame &frame);
    void DrawParticles(const Frame &frame);
    void FlushQuads(const Frame &frame, std::vector<QuadVertex> &vertices, unsigned texture);
    Target &TargetFor(const RenderTargetSpec &wanted);

    ParticleSimulator _particles;
    unsigned _litProgram = 0;
    unsigned _unlitProgram = 0;
    std::vector<Mesh> _meshes; // by PrimitiveType
    unsigned _quadVao = 0;
    unsigned _quadVbo = 0;
    unsigned _white = 0;
    SpriteTextures _spriteTextures{"SceneRenderer"};
    std::unordered_map<const void *, Target> _targets;
};

} // namespace platform
