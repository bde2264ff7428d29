/*
 * Draws the scenes once per camera, either to the screen or into an offscreen target kept under
 * the camera's key. Build must succeed before anything is drawn: it makes two shader programs, one
 * static mesh per primitive and a shared buffer for quads. A frame first steps the particles, then
 * runs the cameras by depth; each clears, draws lit meshes and then blends sprites, lines and
 * particles on top. Those last three are turned into world-space triangles on the CPU and go
 * through one flush function. The calls need the GL context to be current.
 */
#include "platform/SceneRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/kernel/Log.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Asset.h"
#include "engine/scene/RunningSet.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Sprite.h"
#include "platform/GlTexture.h"
#include "platform/PrimitiveGeometry.h"
#include "platform/ProceduralMotion.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

constexpr const char *kOwner = "SceneRenderer";
// Build makes meshes for the values 0 to 4 and DrawMeshes uses the enum value as an index, so a
// new primitive type needs this count raised as well.
constexpr int kPrimitiveCount = 5;

// The attribute locations must match the ones Build sets up for MeshVertex. Normals have their own
// matrix because the model matrix would tilt them under uneven scale.
constexpr const char *kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
})";

// Interpolation shortens the normal, so it is normalized again for each pixel. The light sum is
// capped at 1: ambient 0.4 plus diffuse 0.8 gives 1, so light can darken a colour but not push it
// past its own value.
constexpr const char *kLitFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    outColor = vec4(uColor.rgb * min(uAmbient + uLightColor * diffuse, vec3(1.0)), uColor.a);
})";

// There is no model matrix here: the quads arrive with world positions already worked out.
constexpr const char *kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

// With the white texture the product is just the vertex colour, so textured and plain quads share
// this program.
constexpr const char *kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); })";

// Returns 0 and fills the error text on failure, after deleting the shader, so the caller has
// nothing to release. The driver's log is cut to fit the buffer.
GLuint CompileStage(GLenum stage, const char *source, std::string &error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char *vertex, const char *fragment, std::string &error) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, error);
    // The fragment stage is skipped when the vertex stage failed, which keeps the first error text
    // from being overwritten.
    GLuint fs = vs != 0 ? CompileStage(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (fs == 0) {
        if (vs != 0)
            glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; it goes away together with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool IsDrawn(const engine::Component &component, const RenderCamera &camera) {
    return component.IsActiveAndEnabled() && camera.cullingMask.Contains(component.GameObject().Layer());
}

// The mesh's world matrix with the motion of the nearest animator above it.
glm::mat4 AnimatedWorld(const engine::MeshRenderer &mesh) {
    const glm::mat4 world = mesh.GetTransform().LocalToWorldMatrix();
    const engine::Animator *animator = mesh.GetComponentInParent<engine::Animator>();
    if (animator == nullptr)
        return world;
    const glm::mat4 pivot = animator->GetTransform().LocalToWorldMatrix();
    // Read from the right: the mesh goes into the animator's space, the motion is applied there,
    // and the result returns to the world. All meshes under one animator thus move as one body
    // about its origin, and an identity motion leaves the world matrix as it was.
    return pivot * ProceduralMotion(*animator) * glm::inverse(pivot) * world;
}

} // namespace

// Values worked out once per camera and shared by the draw functions. It holds a reference to the
// camera, so it must not outlive the DrawCamera call that makes it. The eye and the two axes are
// in world space.
struct SceneRenderer::Frame {
    const RenderCamera &camera;
    glm::mat4 viewProjection;
    glm::vec3 eye;
    glm::vec3 right;
    glm::vec3 up;
};

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string &error) {
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
    // On failure the partly built renderer is destroyed on return, so the destructor also has to
    // cope with a Build that stopped early.
    if (!renderer->Build(error))
        return nullptr;
    return renderer;
}

bool SceneRenderer::Build(std::string &error) {
    _litProgram = LinkProgram(kLitVertex, kLitFragment, error);
    if (_litProgram == 0)
        return false;
    _unlitProgram = LinkProgram(kUnlitVertex, kUnlitFragment, error);
    if (_unlitProgram == 0)
        return false;

    // Meshes are pushed in enum order, which is what makes the type usable as an index later.
    for (int type = 0; type < kPrimitiveCount; ++type) {
        std::vector<MeshVertex> vertices = BuildPrimitive(static_cast<engine::PrimitiveType>(type));
        Mesh mesh;
        mesh.count = static_cast<int>(vertices.size());
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // This call records the buffer bound at that moment in the vertex array, so the buffer has
        // to be bound first; drawing then needs only the vertex array.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void *>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void *>(offsetof(MeshVertex, normal)));
        _meshes.push_back(mesh);
    }

    // The layout is set once, before the buffer has any data. FlushQuads refills the same buffer
    // name, so these pointers stay valid.
    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadVbo);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void *>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void *>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void *>(offsetof(QuadVertex, color)));
    // Unbinding keeps later attribute calls from changing the quad layout by accident.
    glBindVertexArray(0);

    // One opaque white pixel stands in wherever a quad has no texture of its own.
    const unsigned char white[4] = {255, 255, 255, 255};
    _white = UploadRgbaTexture(1, 1, white);
    return true;
}

// Needs the GL context to be current still, both for these calls and for the sprite textures,
// which release theirs as members afterwards.
SceneRenderer::~SceneRenderer() {
    for (Mesh &mesh : _meshes) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteBuffers(1, &_quadVbo);
    glDeleteVertexArrays(1, &_quadVao);
    glDeleteTextures(1, &_white);
    for (auto &[key, target] : _targets) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
    if (_litProgram != 0)
        glDeleteProgram(_litProgram);
    if (_unlitProgram != 0)
        glDeleteProgram(_unlitProgram);
}

void SceneRenderer::Render(const engine::SceneManager &scenes, std::vector<RenderCamera> cameras, int width, int height,
                           float dt) {
    // Stepped once per frame and before the camera loop; inside it, particles would run faster
    // with each added camera.
    _particles.Step(scenes, dt);
    // The list is taken by value so that it can be sorted here. Cameras of equal depth keep the
    // order they came in.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const RenderCamera &a, const RenderCamera &b) { return a.depth < b.depth; });
    for (const RenderCamera &camera : cameras)
        DrawCamera(scenes, camera, width, height);
    // Leaves the screen bound with depth testing off and depth writes on, so code that draws next
    // does not inherit the last camera's target or viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::Render(const engine::SceneManager &scenes, int width, int height, float dt) {
    Render(scenes, RenderCamera::ReadAll(scenes), width, height, dt);
}

void SceneRenderer::DrawCamera(const engine::SceneManager &scenes, const RenderCamera &camera, int screenWidth,
                               int screenHeight) {
    int width = screenWidth;
    int height = screenHeight;
    if (camera.target.key != nullptr) {
        Target &target = TargetFor(camera.target);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        width = target.width;
        height = target.height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // A window without area skips the camera before the aspect ratio divides by height. Offscreen
    // targets are at least 1 by 1, so this concerns the screen.
    if (width <= 0 || height <= 0)
        return;
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so with writes off the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    if (camera.clear == CameraClear::SolidColor) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // The inverse view maps camera space to the world, so its columns hold the camera's right axis
    // (0), up axis (1) and position (3).
    const glm::mat4 inverseView = glm::inverse(camera.view);
    Frame frame{camera, camera.Projection(static_cast<float>(width) / static_cast<float>(height)) * camera.view,
                glm::vec3(inverseView[3]), glm::vec3(inverseView[0]), glm::vec3(inverseView[1])};
    glEnable(GL_DEPTH_TEST);
    // Accepting equal depth lets a surface drawn later at the same depth replace the earlier one.
    glDepthFunc(GL_LEQUAL);
    // The scene's left-handed space flips winding in GL's right-handed one;
    // the shapes are closed, so culling would gain little and risk holes.
    glDisable(GL_CULL_FACE);
    // Meshes go first and unblended, so they fill the colour and depth buffers that the blended
    // passes then mix with and test against. Mesh alpha therefore does not make a mesh
    // see-through.
    glDisable(GL_BLEND);
    DrawMeshes(scenes, frame);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawSprites(scenes, frame);
    DrawLines(scenes, frame);
    glDepthMask(GL_FALSE); // particles overlap each other freely
    DrawParticles(frame);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawMeshes(const engine::SceneManager &scenes, const Frame &frame) {
    // These values hold when no light is enabled: no direct light and an even 0.4 ambient, so
    // meshes stay visible.
    glm::vec3 toLight(0.0f, 1.0f, 0.0f);
    glm::vec3 lightColor(0.0f);
    glm::vec3 ambient(0.4f);
    for (const engine::Light *light : engine::RunningSet<engine::Light>::Of(scenes).InSceneOrder()) {
        if (!light->IsActiveAndEnabled())
            continue;
        // The light shines along its forward axis while the shader wants the direction towards it,
        // hence the minus. The loop stops after the first enabled light in scene order; the others
        // have no effect.
        toLight = -glm::normalize(light->GetTransform().Forward());
        lightColor = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
        ambient = glm::vec3(light->ambient.r, light->ambient.g, light->ambient.b);
        break;
    }
    glUseProgram(_litProgram);
    glUniformMatrix4fv(glGetUniformLocation(_litProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.viewProjection));
    glUniform3fv(glGetUniformLocation(_litProgram, "uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(glGetUniformLocation(_litProgram, "uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(glGetUniformLocation(_litProgram, "uAmbient"), 1, glm::value_ptr(ambient));
    const GLint modelAt = glGetUniformLocation(_litProgram, "uModel");
    const GLint normalAt = glGetUniformLocation(_litProgram, "uNormalMatrix");
    const GLint colorAt = glGetUniformLocation(_litProgram, "uColor");
    for (const engine::MeshRenderer *mesh : engine::RunningSet<engine::MeshRenderer>::Of(scenes).InSceneOrder()) {
        if (!IsDrawn(*mesh, frame.camera))
            continue;
        const int type = static_cast<int>(mesh->primitive);
        // An enum value without a built mesh is skipped, as it would index past the end of
        // _meshes.
        if (type < 0 || type >= kPrimitiveCount)
            continue;
        const glm::mat4 model = AnimatedWorld(*mesh);
        // The inverse transpose keeps normals at right angles to the surface. Under scale (2, 1,
        // 1) the normal (1, 1, 0) becomes (0.5, 1, 0), where the model matrix would give (2, 1,
        // 0). The shader restores its length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(normalAt, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(colorAt, mesh->color.r, mesh->color.g, mesh->color.b, mesh->color.a);
        glBindVertexArray(_meshes[type].vao);
        glDrawArrays(GL_TRIANGLES, 0, _meshes[type].count);
    }
}

void SceneRenderer::DrawSprites(const engine::SceneManager &scenes, const Frame &frame) {
    std::vector<QuadVertex> vertices;
    for (const engine::SpriteRenderer *sprite : engine::RunningSet<engine::SpriteRenderer>::Of(scenes).InSceneOrder()) {
        if (!IsDrawn(*sprite, frame.camera))
            continue;
        const engine::Transform &t = sprite->GetTransform();
        const glm::vec3 centre = t.Position();
        // The half extents follow the object's own axes, so a sprite keeps its orientation in the
        // world and does not turn to the camera as particles do.
        const glm::vec3 halfRight = t.TransformVector({sprite->size.x * 0.5f, 0.0f, 0.0f});
        const glm::vec3 halfUp = t.TransformVector({0.0f, sprite->size.y * 0.5f, 0.0f});
        const engine::Color &c = sprite->color;
        auto corner = [&](float sx, float sy, float u, float v) {
            const glm::vec3 p = centre + halfRight * sx + halfUp * sy;
            vertices.push_back({{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}});
        };
        // V is 1 at the bottom edge and 0 at the top, because the image was uploaded with its top
        // row first.
        corner(-1, -1, 0, 1);
        corner(1, -1, 1, 1);
        corner(1, 1, 1, 0);
        corner(-1, -1, 0, 1);
        corner(1, 1, 1, 0);
        corner(-1, 1, 0, 0);
        unsigned texture = sprite->sprite != nullptr ? _spriteTextures.For(*sprite->sprite) : 0;
        // Each sprite is flushed by itself since its texture may differ from the next one's. That
        // also keeps scene order, and the flush empties the list for the next sprite.
        FlushQuads(frame, vertices, texture != 0 ? texture : _white);
    }
}

void SceneRenderer::DrawLines(const engine::SceneManager &scenes, const Frame &frame) {
    std::vector<QuadVertex> vertices;
    for (const engine::LineRenderer *line : engine::RunningSet<engine::LineRenderer>::Of(scenes).InSceneOrder()) {
        if (!IsDrawn(*line, frame.camera) || line->points.size() < 2)
            continue;
        const engine::Transform &t = line->GetTransform();
        const engine::Color &c = line->color;
        // Each pair of neighbouring points makes its own quad, with no joint between them: 4
        // points give 3 quads. Writing i + 1 < size avoids a subtraction on an unsigned count.
        for (size_t i = 0; i + 1 < line->points.size(); ++i) {
            glm::vec3 a = line->points[i];
            glm::vec3 b = line->points[i + 1];
            if (!line->useWorldSpace) {
                a = t.TransformPoint(a);
                b = t.TransformPoint(b);
            }
            const glm::vec3 along = b - a;
            // The cross product is at right angles to both the segment and the sight line to its
            // middle, so the ribbon turns its flat side to the eye.
            glm::vec3 side = glm::cross(along, frame.eye - (a + b) * 0.5f);
            // Two equal points also end here; normalizing a zero vector would put NaN into the
            // vertices.
            if (glm::dot(side, side) < 1e-12f)
                continue; // seen end-on
            // Half the width goes to each side: width 0.2 moves each edge 0.1 from the line.
            side = glm::normalize(side) * (line->width * 0.5f);
            auto at = [&](const glm::vec3 &p, float u, float v) {
                vertices.push_back({{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}});
            };
            at(a - side, 0, 0);
            at(b - side, 1, 0);
            at(b + side, 1, 1);
            at(a - side, 0, 0);
            at(b + side, 1, 1);
            at(a + side, 0, 1);
        }
    }
    // All lines share the white texture, so they go out in one draw call.
    FlushQuads(frame, vertices, _white);
}

void SceneRenderer::DrawParticles(const Frame &frame) {
    std::vector<QuadVertex> vertices;
    _particles.ForEach([&](const Particle &p, int layer) {
        if (!frame.camera.cullingMask.Contains(layer))
            return;
        // Building the square on the camera's own right and up axes makes it face the screen,
        // whatever way the emitter points. The two offsets are half the size each, which keeps the
        // square centred on the particle.
        const glm::vec3 r = frame.right * (p.size * 0.5f);
        const glm::vec3 u = frame.up * (p.size * 0.5f);
        const engine::Color c = p.CurrentColor();
        auto at = [&](const glm::vec3 &q, float s, float t) {
            vertices.push_back({{q.x, q.y, q.z}, {s, t}, {c.r, c.g, c.b, c.a}});
        };
        at(p.position - r - u, 0, 0);
        at(p.position + r - u, 1, 0);
        at(p.position + r + u, 1, 1);
        at(p.position - r - u, 0, 0);
        at(p.position + r + u, 1, 1);
        at(p.position - r + u, 0, 1);
    });
    FlushQuads(frame, vertices, _white);
}

// Draws the collected triangles with one texture and empties the list, so a caller can fill the
// same vector again. An empty list returns before any GL state is touched.
void SceneRenderer::FlushQuads(const Frame &frame, std::vector<QuadVertex> &vertices, unsigned texture) {
    if (vertices.empty())
        return;
    glUseProgram(_unlitProgram);
    glUniformMatrix4fv(glGetUniformLocation(_unlitProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.viewProjection));
    glUniform1i(glGetUniformLocation(_unlitProgram, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    // The whole store is replaced on each flush, so its size follows the list and the driver need
    // not wait for an earlier draw that still reads the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    vertices.clear();
}

SceneRenderer::Target &SceneRenderer::TargetFor(const RenderTargetSpec &wanted) {
    Target &target = _targets[wanted.key];
    target.name = wanted.name;
    // A zero or negative size is raised to 1, which keeps the texture valid and the aspect ratio
    // finite.
    const int width = std::max(wanted.width, 1);
    const int height = std::max(wanted.height, 1);
    // An unchanged size returns at once, so GL storage is made on first use and again only when
    // the size changes.
    if (target.framebuffer != 0 && target.width == width && target.height == height)
        return target;
    if (target.framebuffer == 0) {
        glGenFramebuffers(1, &target.framebuffer);
        glGenTextures(1, &target.color);
        glGenRenderbuffers(1, &target.depth);
    }
    target.width = width;
    target.height = height;
    // A resize gives new storage to the existing names, so a texture name handed out earlier still
    // refers to this target. The old picture is lost, as the new storage starts undefined.
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    // An incomplete target is logged but still returned. The log comes when storage is set up, not
    // on each frame.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        engine::Log::ErrorF(kOwner, "render target {0}x{1} is incomplete", width, height);
    return target;
}

// Gives 0 until a camera with this key has been drawn, because targets are created during drawing.
unsigned SceneRenderer::TargetTexture(const void *key) const {
    auto found = _targets.find(key);
    return found == _targets.end() ? 0 : found->second.color;
}

unsigned SceneRenderer::TargetTextureNamed(const std::string &name) const {
    for (const auto &[key, target] : _targets) {
        // An empty name matches nothing, so unnamed targets can only be found by key. If two
        // targets share a name, the first one met in the map wins.
        if (!name.empty() && target.name == name)
            return target.color;
    }
    return 0;
}

std::vector<uint8_t> SceneRenderer::ReadTarget(const void *key) const {
    auto found = _targets.find(key);
    if (found == _targets.end())
        return {};
    const Target &target = found->second;
    // Four bytes per pixel: 64 by 32 takes 8192. The cast comes first so that the product is
    // computed in size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(target.width) * target.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows come bottom first, as GL counts them, so a caller saving an image has to turn them
    // over. The read waits until the GPU has finished drawing the target.
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The screen is bound afterwards, whatever was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

} // namespace platform
