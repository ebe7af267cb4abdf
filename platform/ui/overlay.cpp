// The layer's own parts of a window (its menu bar, an open dialog), drawn with
// Dear ImGui into the game's frame just before the buffers are swapped. The
// game's OpenGL state is saved whole around it and put back as it was.
#include "internal.h"
#include "ui/imgui_internals.h"

#include <GL/gl.h>
#include <backends/imgui_impl_opengl2.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <system_error>
#include <thread>

namespace {

constexpr char FONT_PATH[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float FONT_SIZE = 13.0f;  // with the 3 px padding: MENU_BAR_HEIGHT
constexpr float FRAME_PADDING_Y = (MENU_BAR_HEIGHT - FONT_SIZE) / 2;

bool started = false;
SDL_Window* inputWindow = nullptr;  // the window ImGui's SDL back end reads
HGLRC fontContext = nullptr;        // the context that holds ImGui's font texture
SDL_Window* fontWindow = nullptr;   // a window that context was current on

// ImGui reads keys as states once a frame: a key pressed and released between
// two frames would never be seen down. Such a release waits for the next frame.
std::vector<SDL_Event> heldReleases;
std::vector<SDL_Scancode> pressedThisFrame;

// The menu font: read from its file and rasterised into ImGui's atlas, about
// 5 ms of processor time that the first frame would wait for. It needs
// nothing of SDL, OpenGL or an ImGui context, so it is built on a thread of
// its own while SDL and OpenGL start (tens of milliseconds), and the first
// frame takes it finished.
struct FontBuilder {
    ImFontAtlas* fonts = nullptr;
    std::thread thread;
    // A program that ends before its first frame still waits for the thread:
    // a thread left running at exit ends the process abnormally.
    ~FontBuilder() {
        if (thread.joinable()) {
            thread.join();
        }
    }
};
FontBuilder fontBuilder;

void overlay_buildFonts(ImFontAtlas* fonts) {
    if (std::FILE* file = std::fopen(FONT_PATH, "rb")) {
        std::fclose(file);
        fonts->AddFontFromFileTTF(FONT_PATH, FONT_SIZE);
    } else {
        fonts->AddFontDefault();  // ImGui's own font is 13 px as well
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // what the OpenGL back end uploads
}

// The atlas, built: by the thread if one was started, else here and now.
ImFontAtlas* overlay_takeFonts() {
    if (fontBuilder.thread.joinable()) {
        fontBuilder.thread.join();
        return fontBuilder.fonts;
    }
    if (!fontBuilder.fonts) {
        fontBuilder.fonts = IM_NEW(ImFontAtlas)();
    }
    overlay_buildFonts(fontBuilder.fonts);
    return fontBuilder.fonts;
}

void overlay_start() {
    if (started) {
        return;
    }
    started = true;
    // The atlas stays the program's, as the context does: neither is ever destroyed.
    ImGui::CreateContext(overlay_takeFonts());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the program writes no files
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.FramePadding.y = FRAME_PADDING_Y;
    style.DisplaySafeAreaPadding = ImVec2(0, 0);  // the bar's height is exactly the frame height
    style.WindowRounding = 0;
    style.FrameRounding = 0;
    ImGui_ImplOpenGL2_Init();
}

void overlay_bindInput(SDL_Window* window) {
    if (inputWindow == window) {
        return;
    }
    if (inputWindow) {
        imguiInternals_unbindWindow();
    }
    imguiInternals_bindWindow(window);
    inputWindow = window;
}

// ImGui draws with whatever state it finds except what its back end sets; so
// everything is pushed, and what could change ImGui's own drawing is reset.
void overlay_saveGL() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    for (GLenum capability :
         {GL_TEXTURE_1D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q,
          GL_FOG, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE,
          GL_POLYGON_OFFSET_FILL, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3,
          GL_CLIP_PLANE4, GL_CLIP_PLANE5}) {
        glDisable(capability);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// ImGui's SDL back end reads the pointer from SDL's global mouse state and
// the window's position. On X11 that state moves only with clicks, not with
// motion, and the position is wrong while a manager holds the window in a
// frame: nothing would highlight under a resting pointer, and clicks would
// land off by the frame. SDL's own state relative to the window follows both.
void overlay_readPointer(SDL_Window* window) {
    ImGuiIO& io = ImGui::GetIO();
    if (SDL_GetMouseFocus() == window) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    } else if (!ImGui::IsAnyMouseDown()) {
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);  // the pointer is over another window
    }
}

void overlay_restoreGL() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

void overlay_prepareFonts() {
    if (fontBuilder.fonts) {
        return;
    }
    fontBuilder.fonts = IM_NEW(ImFontAtlas)();
    try {
        fontBuilder.thread = std::thread(overlay_buildFonts, fontBuilder.fonts);
    } catch (const std::system_error&) {
        // No thread to be had: the first frame builds the atlas itself.
    }
}

void overlay_processEvent(const SDL_Event& event) {
    if (!started || !inputWindow) {
        return;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        imguiInternals_processEvent(event);
        return;
    }
    SDL_Event key = event;
    // In an open menu Enter chooses the item, as Space does for ImGui.
    SDL_Scancode scancode = key.key.keysym.scancode;
    if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
        overlay_wantsKeyboard()) {
        key.key.keysym.scancode = SDL_SCANCODE_SPACE;
        key.key.keysym.sym = SDLK_SPACE;
    }
    scancode = key.key.keysym.scancode;
    bool pressedSinceFrame = std::find(pressedThisFrame.begin(), pressedThisFrame.end(),
                                       scancode) != pressedThisFrame.end();
    if (key.type == SDL_KEYUP && pressedSinceFrame) {
        heldReleases.push_back(key);
        return;
    }
    if (key.type == SDL_KEYDOWN) {
        pressedThisFrame.push_back(scancode);
    }
    imguiInternals_processEvent(key);
}

bool overlay_wantsKeyboard() { return started && imguiInternals_popupOpen(); }

void overlay_draw(HWND window) {
    overlay_start();
    HGLRC context = wglGetCurrentContext();
    if (fontContext && fontContext != context) {
        overlay_forgetContext(fontContext);  // the texture lives in the other context
    }
    overlay_saveGL();
    overlay_bindInput(window->sdl);
    ImGui_ImplOpenGL2_NewFrame();  // makes the font texture on the first frame
    imguiInternals_newFrame();
    overlay_readPointer(window->sdl);
    ImGui::NewFrame();
    menu_drawBar(window);
    dialog_draw(window);
    messageBox_draw(window);
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    overlay_restoreGL();
    pressedThisFrame.clear();
    for (const SDL_Event& release : heldReleases) {
        imguiInternals_processEvent(release);
    }
    heldReleases.clear();
    fontContext = context;
    fontWindow = window->sdl;
}

void overlay_forgetWindow(SDL_Window* window) {
    if (!started) {
        return;
    }
    if (inputWindow == window) {
        imguiInternals_unbindWindow();
        inputWindow = nullptr;
    }
    if (fontWindow == window) {
        fontWindow = nullptr;
    }
}

// The font texture is deleted in its own context. When no window of that
// context is left, nothing is current during the deletion, which OpenGL then
// ignores: the texture goes with the context.
void overlay_forgetContext(HGLRC context) {
    if (!started || context != fontContext) {
        return;
    }
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    if (fontWindow) {
        SDL_GL_MakeCurrent(fontWindow, context->sdl);
    } else {
        SDL_GL_MakeCurrent(nullptr, nullptr);
    }
    ImGui_ImplOpenGL2_DestroyFontsTexture();
    if (previous) {
        SDL_GL_MakeCurrent(previousWindow, previous);
    } else {
        SDL_GL_MakeCurrent(nullptr, nullptr);
    }
    fontContext = nullptr;
    fontWindow = nullptr;
}
