/*
 * Owns the SDL window, its OpenGL context and the ImGui setup, and runs the frame cycle on them.
 * PumpEvents feeds ImGui and the attached input; then come BeginFrame, the caller's drawing,
 * EndFrame and Present. ImGui is drawn in EndFrame, over what was drawn before it.
 */
#include "platform/SdlWindow.h"

#include "engine/kernel/Log.h"
#include "platform/SdlInput.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <vector>

namespace platform {
namespace {
constexpr const char *kOwner = "SdlWindow";
}

// Once the window object exists, an early return lets its destructor undo the steps already done,
// which is why the destructor tests each handle.
std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings &settings, std::string &error) {
    // Finger events SDL makes from the mouse carry SDL_MOUSE_TOUCHID, by which SdlInput knows to
    // drop them.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video init failed: ") + SDL_GetError();
        return nullptr;
    }
    // SDL uses these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->_window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                         settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->_window) {
        error = std::string("window creation failed: ") + SDL_GetError();
        return nullptr;
    }
    window->_glContext = SDL_GL_CreateContext(window->_window);
    if (!window->_glContext) {
        error = std::string("OpenGL 3.3 context failed: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_glContext);
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    SDL_DisableScreenSaver();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // With no file name ImGui neither loads nor saves its window layout.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window->_window, window->_glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    window->_imguiReady = true;
    engine::Log::Info(kOwner,
                      engine::Log::Format("OpenGL {0}", reinterpret_cast<const char *>(glGetString(GL_VERSION))));
    return window;
}

// Takes things down in reverse order: the ImGui backend deletes its GL objects while the context
// still exists, and the context goes before its window.
SdlWindow::~SdlWindow() {
    if (_imguiReady) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (_glContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_glContext));
    if (_window)
        SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// ImGui and the input both get every event; neither hides one from the other. Once set,
// _quitRequested stays set, so later calls return false too, though they still drain the queue.
bool SdlWindow::PumpEvents() {
    if (_input != nullptr)
        _input->BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (_input != nullptr)
            _input->HandleEvent(event);
        if (event.type == SDL_QUIT)
            _quitRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            _quitRequested = true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            _quitRequested = true;
    }
    return !_quitRequested;
}

int SdlWindow::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int SdlWindow::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

void SdlWindow::BeginFrame() {
    glViewport(0, 0, DrawableWidth(), DrawableHeight());
    glClearColor(0.53f, 0.78f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The backends go first: they prepare the GL objects, display size and input that
    // ImGui::NewFrame relies on.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void SdlWindow::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void SdlWindow::Present() {
    // A window's swap hands the frame to the driver, but an offscreen one's is
    // a no-op: without the flush a software driver piles every frame's drawing
    // into one batch, growing memory, and draws hundreds of frames at once
    // when the batch overflows.
    glFlush();
    SDL_GL_SwapWindow(_window);
}

std::vector<uint8_t> SdlWindow::ReadFrame() const {
    const int w = DrawableWidth();
    const int h = DrawableHeight();
    // Four bytes a pixel: 720 by 1280 needs 3,686,400. The cast comes first so the product is
    // worked out in size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    // Called before Present: the back buffer holds the finished frame.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool SdlWindow::SaveScreenshot(const std::string &path) {
    const int w = DrawableWidth();
    const int h = DrawableHeight();
    std::vector<uint8_t> pixels = ReadFrame();
    // Blending can leave alpha below 255 in the buffer, which would make parts of the PNG
    // see-through. The alphas are bytes 3, 7, 11 and so on.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // GL gives the bottom row first and PNG stores the top row first. The setting is global to
    // stb_image_write and stays on for later writes.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        engine::Log::Error(kOwner, "could not write screenshot " + path);
        return false;
    }
    return true;
}

} // namespace platform
