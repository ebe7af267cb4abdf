// The layer's own parts of a window (its menu bar, an open dialog, a message
// box), drawn with Dear ImGui as the window's picture is swapped: into the
// game's frame (overlay_draw), or, for a presenter that takes pixels, into a
// framebuffer of their own over transparent black, to be handed over with
// the picture (overlay_drawParts). The game's OpenGL state is saved whole
// around it and put back as it was.
#define GL_GLEXT_PROTOTYPES  // glBlendFuncSeparate, of OpenGL 1.4, before any GL header
#include "gl/gl_drawing.h"
#include "interfaces/ui_backend.h"
#include "interfaces/upcalls.h"
#include "ui/ui_state.h"
#include "ui/views.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <backends/imgui_impl_opengl2.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr char FONT_PATH[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float FONT_SIZE = 13.0f;  // with the 3 px padding: MENU_BAR_HEIGHT
constexpr float FRAME_PADDING_Y = (MENU_BAR_HEIGHT - FONT_SIZE) / 2;

OverlayState& overlay_state() { return uiState().overlay; }

// The menu font: read from its file and rasterised into ImGui's atlas, time
// that the first frame would wait for. It needs
// nothing of SDL, OpenGL or an ImGui context, so it is built on a thread of
// its own while SDL and OpenGL start, and the first frame takes it finished.

void overlay_buildFontsAt(ImFontAtlas* fonts, float size) {
    if (std::FILE* file = std::fopen(FONT_PATH, "rb")) {
        std::fclose(file);
        fonts->AddFontFromFileTTF(FONT_PATH, size);
    } else {
        ImFontConfig config;  // ImGui's own font is 13 px as well
        config.SizePixels = size;
        fonts->AddFontDefault(&config);
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // what the OpenGL back end uploads
}

void overlay_buildFonts(ImFontAtlas* fonts) { overlay_buildFontsAt(fonts, FONT_SIZE); }

// The atlas, built: by the thread if one was started, else here and now.
ImFontAtlas* overlay_takeFonts() {
    OverlayState& state = overlay_state();
    if (state.fontBuilder.thread.joinable()) {
        state.fontBuilder.thread.join();
        return state.fontBuilder.fonts;
    }
    if (!state.fontBuilder.fonts) {
        state.fontBuilder.fonts = IM_NEW(ImFontAtlas)();
    }
    overlay_buildFonts(state.fontBuilder.fonts);
    return state.fontBuilder.fonts;
}

// The layout of 640x480, every size in it times the scale.
void overlay_setStyle(float scale) {
    ImGuiStyle& style = ImGui::GetStyle();
    style = ImGuiStyle();
    ImGui::StyleColorsLight(&style);
    style.DisplaySafeAreaPadding = ImVec2(0, 0);  // the bar's height is exactly the frame height
    style.WindowRounding = 0;
    style.FrameRounding = 0;
    style.ScaleAllSizes(scale);
    style.FramePadding.y = FRAME_PADDING_Y * scale;  // unrounded: the bar stays 19 px scaled
}

void overlay_start() {
    OverlayState& state = overlay_state();
    if (state.started) {
        return;
    }
    state.started = true;
    // The atlas stays the program's, as the context does: neither is ever destroyed.
    ImGui::CreateContext(overlay_takeFonts());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the program writes no files
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // ImGui's keys are read from io.KeysDown, indexed by virtual-key code.
    constexpr std::pair<ImGuiKey, UINT> keys[] = {
        {ImGuiKey_Tab, VK_TAB},
        {ImGuiKey_LeftArrow, VK_LEFT},
        {ImGuiKey_RightArrow, VK_RIGHT},
        {ImGuiKey_UpArrow, VK_UP},
        {ImGuiKey_DownArrow, VK_DOWN},
        {ImGuiKey_PageUp, VK_PRIOR},
        {ImGuiKey_PageDown, VK_NEXT},
        {ImGuiKey_Home, VK_HOME},
        {ImGuiKey_End, VK_END},
        {ImGuiKey_Insert, VK_INSERT},
        {ImGuiKey_Delete, VK_DELETE},
        {ImGuiKey_Backspace, VK_BACK},
        {ImGuiKey_Space, VK_SPACE},
        {ImGuiKey_Enter, VK_RETURN},
        {ImGuiKey_Escape, VK_ESCAPE},
        {ImGuiKey_A, 'A'},
        {ImGuiKey_C, 'C'},
        {ImGuiKey_V, 'V'},
        {ImGuiKey_X, 'X'},
        {ImGuiKey_Y, 'Y'},
        {ImGuiKey_Z, 'Z'},
    };
    for (const auto& [key, virtualKey] : keys) {
        io.KeyMap[key] = static_cast<int>(virtualKey);
    }
    overlay_setStyle(1);
    ImGui_ImplOpenGL2_Init();
}

// The font rasterised again at the scaled size, so that text stays sharp at
// the monitor's own pixels; its texture is made again at the next frame.
void overlay_scaleTo(float scale) {
    OverlayState& state = overlay_state();
    if (scale == state.fontScale) {
        return;
    }
    state.fontScale = scale;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    overlay_buildFontsAt(io.Fonts, FONT_SIZE * scale);
    if (state.fontTexture) {
        glDeleteTextures(1, &state.fontTexture);  // in its context, which is current
        state.fontTexture = 0;
    }
    overlay_setStyle(scale);
}

// The font's texture, made in the current context from ImGui's atlas, for
// ImGui's OpenGL back end to draw the text with.
void overlay_makeFontTexture(HGLRC context) {
    OverlayState& state = overlay_state();
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &state.fontTexture);
    glBindTexture(GL_TEXTURE_2D, state.fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(state.fontTexture)));
    state.fontContext = context;
}

// The context is no longer drawn in while it lives on: what was made in it
// stays there until it is deleted (the one drawn in now is not the one to
// delete it in).
void overlay_leaveContext(HGLRC context) {
    OverlayState& state = overlay_state();
    if (state.fontContext == context && state.fontTexture) {
        state.leftBehind.push_back({context, state.fontTexture});
        state.fontTexture = 0;
        ImGui::GetIO().Fonts->SetTexID(nullptr);
    }
    state.fontContext = nullptr;
    if (state.bar.context == context && state.bar.texture) {
        state.leftBehind.push_back({context, state.bar.texture});
    }
    state.bar = OverlayBarPicture{};
    state.parts = OverlayPartsDrawn{};
}

// The overlay started, to draw in the current context, `context`: what it
// made in the one it drew in before is of no use in this one, and is left
// there.
HGLRC overlay_enterContext(HGLRC context) {
    OverlayState& state = overlay_state();
    overlay_start();
    if (state.fontContext && state.fontContext != context) {
        overlay_leaveContext(state.fontContext);
    }
    return context;
}

// A key to ImGui, with the modifiers it holds.
void overlay_setKey(UINT virtualKey, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[virtualKey] = down;
    io.KeyShift = io.KeysDown[VK_SHIFT];
    io.KeyCtrl = io.KeysDown[VK_CONTROL];
    io.KeyAlt = io.KeysDown[VK_MENU];
}

// ImGui draws with whatever state it finds except what its back end sets; so
// everything is pushed, and what could change ImGui's own drawing is reset.
void overlay_saveGL() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glDrawing_pushMatrices();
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

// The input since the last frame into ImGui's state for this one: the time
// gone, the buttons, and the pointer relative to the window it is over. Where
// the picture is scaled, the layout is the picture's, scaled: the pointer is
// read from the picture's corner, and over the black bars around it it points
// at nothing of the layer's; off the window, or over another, at nothing.
void overlay_readInput(HWND window, const ScreenPlacement& placement) {
    OverlayState& state = overlay_state();
    ImGuiIO& io = ImGui::GetIO();
    auto now = std::chrono::steady_clock::now();
    if (state.lastFrame == std::chrono::steady_clock::time_point{}) {
        io.DeltaTime = 1.0f / 60;
    } else {
        io.DeltaTime = std::max(std::chrono::duration<float>(now - state.lastFrame).count(), 1e-6f);
    }
    state.lastFrame = now;
    for (int button = 0; button < OVERLAY_BUTTONS; ++button) {
        io.MouseDown[button] = state.buttonsHeld[button] || state.buttonsPressed[button];
        state.buttonsPressed[button] = false;
    }
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    if (state.pointer.window == window && state.pointer.over) {
        int x = state.pointer.x - placement.x;
        int y = state.pointer.y - placement.y;
        if (x >= 0 && y >= 0 && x < placement.width && y < placement.height) {
            io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
        }
    }
}

// Everything of the window that the bar's picture shows.
size_t overlay_barShows(HWND window, const ScreenPlacement& placement) {
    size_t hash = std::hash<const void*>()(window->menu);
    auto mix = [&hash](size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6); };
    mix(window->enabled);
    for (int value : {placement.x, placement.y, placement.width, placement.height,
                      placement.windowWidth, placement.windowHeight}) {
        mix(static_cast<size_t>(value));
    }
    mix(std::hash<float>()(placement.scale));
    if (window->menu) {
        for (const MenuPopup& popup : window->menu->popups) {
            mix(std::hash<std::string>()(popup.text));
            for (const MenuItem& item : popup.items) {
                mix(std::hash<std::string>()(item.text));
                mix(item.command);
                mix(item.state);
            }
        }
    }
    return hash;
}

// The bar's rows of the framebuffer bound, into its kept picture: read into
// memory and loaded from there. Copied from a window into the texture
// straight, the rows (which the window holds the other way up) are turned
// over by a drawing that Mesa's software rasteriser compiles at its first
// use: a pause of more than a frame, a moment after the game starts.
void overlay_keepBar(HGLRC context, const ScreenPlacement& placement, size_t shows) {
    OverlayState& state = overlay_state();
    if (state.bar.context != context && state.bar.texture) {
        state.leftBehind.push_back(
            {state.bar.context, state.bar.texture});  // deleted with its context
        state.bar.texture = 0;
    }
    state.bar.context = context;
    state.bar.x = placement.x;
    state.bar.y = placement.y;
    state.bar.width = placement.width;
    state.bar.height =
        std::min(placement.height, static_cast<int>(std::ceil(MENU_BAR_HEIGHT * placement.scale)));
    if (!state.bar.texture) {
        glGenTextures(1, &state.bar.texture);
    }
    glBindTexture(GL_TEXTURE_2D, state.bar.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glReadBuffer(GL_BACK);  // the window's back buffer, or what stands for it
    std::vector<uint32_t> rows(static_cast<size_t>(state.bar.width) *
                               static_cast<size_t>(state.bar.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glReadPixels(state.bar.x, placement.windowHeight - state.bar.y - state.bar.height,
                 state.bar.width, state.bar.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 rows.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, state.bar.width, state.bar.height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    state.bar.shows = shows;
    state.bar.kept = true;
}

// The kept picture of the bar where it was drawn, pixel for pixel.
void overlay_pasteBar(const ScreenPlacement& placement) {
    OverlayState& state = overlay_state();
    glDrawing_windowPixels(placement.windowWidth, placement.windowHeight);
    for (GLenum capability :
         {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_CULL_FACE, GL_DITHER}) {
        glDisable(capability);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, state.bar.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDrawing_quad(static_cast<float>(state.bar.x), static_cast<float>(state.bar.y),
                   static_cast<float>(state.bar.x + state.bar.width),
                   static_cast<float>(state.bar.y + state.bar.height));
}

void overlay_restoreGL() {
    glDrawing_popMatrices();
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

void overlay_prepareFonts() {
    OverlayState& state = overlay_state();
    if (state.fontBuilder.fonts) {
        return;
    }
    state.fontBuilder.fonts = IM_NEW(ImFontAtlas)();
    try {
        state.fontBuilder.thread = std::thread(overlay_buildFonts, state.fontBuilder.fonts);
    } catch (const std::system_error&) {
        // No thread to be had: the first frame builds the atlas itself.
    }
}

void overlay_redrawBar() {
    OverlayState& state = overlay_state();
    state.unsettled = OVERLAY_SETTLING_FRAMES;
    state.parts.drawn = 0;  // handed over again whole, even where it draws the same
}

void overlay_key(HWND, UINT virtualKey, bool down) {
    OverlayState& state = overlay_state();
    state.unsettled = OVERLAY_SETTLING_FRAMES;  // the bar may show it
    constexpr size_t KEY_COUNT = sizeof(ImGuiIO::KeysDown) / sizeof(ImGuiIO::KeysDown[0]);
    if (!state.started || virtualKey == 0 || virtualKey >= KEY_COUNT) {
        return;
    }
    bool pressedSinceFrame = std::find(state.pressedThisFrame.begin(), state.pressedThisFrame.end(),
                                       virtualKey) != state.pressedThisFrame.end();
    if (!down && pressedSinceFrame) {
        state.heldReleases.push_back(virtualKey);
        return;
    }
    if (down) {
        state.pressedThisFrame.push_back(virtualKey);
    }
    overlay_setKey(virtualKey, down);
}

void overlay_pointer(HWND window, int x, int y) {
    OverlayState& state = overlay_state();
    state.unsettled = OVERLAY_SETTLING_FRAMES;
    state.pointer = OverlayPointer{window, x, y, true};
}

void overlay_pointerLeft(HWND window) {
    OverlayState& state = overlay_state();
    state.unsettled = OVERLAY_SETTLING_FRAMES;
    if (state.pointer.window == window) {
        state.pointer.over = false;
    }
}

void overlay_button(HWND, int button, bool down) {
    OverlayState& state = overlay_state();
    state.unsettled = OVERLAY_SETTLING_FRAMES;
    if (button < 0 || button >= OVERLAY_BUTTONS) {
        return;
    }
    state.buttonsHeld[button] = down;
    state.buttonsPressed[button] = state.buttonsPressed[button] || (down && state.started);
}

void overlay_wheel(HWND, int x, int y) {
    OverlayState& state = overlay_state();
    state.unsettled = OVERLAY_SETTLING_FRAMES;
    if (!state.started) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.MouseWheelH += static_cast<float>((x > 0) - (x < 0));
    io.MouseWheel += static_cast<float>((y > 0) - (y < 0));
}

void overlay_focus(HWND, bool focused) {
    OverlayState& state = overlay_state();
    state.unsettled = OVERLAY_SETTLING_FRAMES;
    if (state.started) {
        ImGui::GetIO().AddFocusEvent(focused);
    }
}

float overlay_layoutScale() { return overlay_state().fontScale; }

namespace {

// ImGui blends each colour over what is drawn; over transparent black the
// alpha must be blended as coverage, so that the parts come out
// premultiplied and can be drawn over the picture later as if drawn there.
void overlay_blendPremultiplied(const ImDrawList*, const ImDrawCmd*) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// One frame of ImGui, with the input since the last: the window's parts
// laid out over the picture alone, in the monitor's pixels, and drawn over
// the whole window, the layout's corner at the picture's.
ImDrawData* overlay_frame(HWND window, const ScreenPlacement& placement, HGLRC context,
                          bool premultiplied) {
    if (!overlay_state().fontTexture) {
        overlay_makeFontTexture(context);
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(static_cast<float>(placement.width), static_cast<float>(placement.height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    overlay_readInput(window, placement);
    ImGui::NewFrame();
    if (premultiplied) {
        ImGui::GetBackgroundDrawList()->AddCallback(overlay_blendPremultiplied, nullptr);
    }
    menuBar_draw(window);
    dialogView_draw(window);
    messageBoxView_draw(window);
    ImGui::Render();
    ImDrawData* drawData = ImGui::GetDrawData();
    drawData->DisplayPos =
        ImVec2(static_cast<float>(-placement.x), static_cast<float>(-placement.y));
    drawData->DisplaySize = ImVec2(static_cast<float>(placement.windowWidth),
                                   static_cast<float>(placement.windowHeight));
    return drawData;
}

// The keys released since the frame, held for it, go up now.
void overlay_endFrame() {
    OverlayState& state = overlay_state();
    state.pressedThisFrame.clear();
    if (!state.heldReleases.empty()) {
        state.unsettled = OVERLAY_SETTLING_FRAMES;
    }
    for (UINT release : state.heldReleases) {
        overlay_setKey(release, false);
    }
    state.heldReleases.clear();
}

}  // namespace

void overlay_draw(HWND window, const ScreenPlacement& placement) {
    OverlayState& state = overlay_state();
    HGLRC context = overlay_enterContext(wglGetCurrentContext());
    overlay_scaleTo(placement.scale);
    size_t shows = overlay_barShows(window, placement);
    if (state.unsettled == 0 && menu_barAlone(window) && state.bar.kept &&
        state.bar.context == context && state.bar.shows == shows) {
        overlay_saveGL();
        overlay_pasteBar(placement);
        overlay_restoreGL();
        return;
    }
    overlay_saveGL();
    ImGui_ImplOpenGL2_RenderDrawData(overlay_frame(window, placement, context, false));
    state.unsettled = std::max(0, state.unsettled - 1);
    state.bar.kept = false;
    if (state.unsettled == 0 && state.heldReleases.empty() && menu_barAlone(window)) {
        overlay_keepBar(context, placement, shows);
    }
    overlay_restoreGL();
    overlay_endFrame();
}

namespace {

// Where ImGui's drawing lands, in the window's pixels, and all of it hashed:
// a frame that draws just what the last one did (a key pressed in the game,
// the pointer moved over the picture) need not be drawn or handed over.
size_t overlay_hashDrawing(const ImDrawData& drawData, const ScreenPlacement& placement,
                           NativeRect* at) {
    size_t hash = std::hash<float>()(placement.scale);
    auto mix = [&hash](size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6); };
    auto mixFloat = [&mix](float value) { mix(std::hash<float>()(value)); };
    float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
    for (int list = 0; list < drawData.CmdListsCount; ++list) {
        const ImDrawList& drawList = *drawData.CmdLists[list];
        for (const ImDrawCmd& command : drawList.CmdBuffer) {
            if (command.UserCallback) {
                continue;
            }
            mix(std::hash<const void*>()(command.TextureId));
            for (float edge :
                 {command.ClipRect.x, command.ClipRect.y, command.ClipRect.z, command.ClipRect.w}) {
                mixFloat(edge);
            }
            for (unsigned i = 0; i < command.ElemCount; ++i) {
                int index = drawList.IdxBuffer[static_cast<int>(command.IdxOffset + i)];
                const ImDrawVert& vertex =
                    drawList.VtxBuffer[static_cast<int>(command.VtxOffset) + index];
                left = std::min(left, std::max(vertex.pos.x, command.ClipRect.x));
                top = std::min(top, std::max(vertex.pos.y, command.ClipRect.y));
                right = std::max(right, std::min(vertex.pos.x, command.ClipRect.z));
                bottom = std::max(bottom, std::min(vertex.pos.y, command.ClipRect.w));
                for (float value : {vertex.pos.x, vertex.pos.y, vertex.uv.x, vertex.uv.y}) {
                    mixFloat(value);
                }
                mix(vertex.col);
            }
        }
    }
    int x0 = std::max(0, static_cast<int>(std::floor(left)) + placement.x);
    int y0 = std::max(0, static_cast<int>(std::floor(top)) + placement.y);
    int x1 = std::min(placement.windowWidth, static_cast<int>(std::ceil(right)) + placement.x);
    int y1 = std::min(placement.windowHeight, static_cast<int>(std::ceil(bottom)) + placement.y);
    *at = NativeRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    for (int value : {at->x, at->y, at->width, at->height}) {
        mix(static_cast<size_t>(value));
    }
    return hash;
}

}  // namespace

bool overlay_drawParts(HWND window, HGLRC context, const ScreenPlacement& placement,
                       NativeRect* at) {
    OverlayState& state = overlay_state();
    overlay_enterContext(context);
    overlay_scaleTo(placement.scale);
    size_t shows = overlay_barShows(window, placement);
    OverlayPartsDrawn& parts = state.parts;
    if (state.unsettled == 0 && menu_barAlone(window) && parts.kept &&
        parts.context == context && parts.shows == shows) {
        return false;
    }
    overlay_saveGL();
    ImDrawData* drawData = overlay_frame(window, placement, context, true);
    size_t drawn = overlay_hashDrawing(*drawData, placement, at);
    bool changed = parts.context != context || drawn != parts.drawn;
    if (changed && at->width > 0 && at->height > 0) {
        // Cleared and handed over only where ImGui draws: the bar's rows,
        // most of the time, not the whole window.
        glViewport(0, 0, placement.windowWidth, placement.windowHeight);
        glEnable(GL_SCISSOR_TEST);
        glScissor(at->x, placement.windowHeight - at->y - at->height, at->width, at->height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL2_RenderDrawData(drawData);
    }
    state.unsettled = std::max(0, state.unsettled - 1);
    parts.context = context;
    parts.shows = shows;
    parts.kept = state.unsettled == 0 && state.heldReleases.empty() && menu_barAlone(window);
    parts.drawn = drawn;
    overlay_restoreGL();
    overlay_endFrame();
    return changed;
}

void overlay_prepareScale(float scale) {
    OverlayState& state = overlay_state();
    HGLRC context = overlay_enterContext(wglGetCurrentContext());
    if (scale != state.fontScale) {
        overlay_scaleTo(scale);
        return;  // the texture at the next call
    }
    if (!state.fontTexture) {
        overlay_saveGL();
        overlay_makeFontTexture(context);
        overlay_restoreGL();
    }
}

void overlay_forgetWindow(HWND window) {
    OverlayState& state = overlay_state();
    if (state.pointer.window == window) {
        state.pointer = OverlayPointer{};
    }
}

// The font texture and the bar's picture are deleted in their own context
// where it is current; else they go with the context.
void overlay_forgetContext(HGLRC context, bool current) {
    OverlayState& state = overlay_state();
    std::vector<GLuint> textures;
    if (state.fontContext == context) {
        if (state.fontTexture) {
            textures.push_back(state.fontTexture);
            ImGui::GetIO().Fonts->SetTexID(nullptr);
        }
        state.fontTexture = 0;
        state.fontContext = nullptr;
    }
    if (state.bar.context == context) {
        if (state.bar.texture) {
            textures.push_back(state.bar.texture);
        }
        state.bar = OverlayBarPicture{};
    }
    if (state.parts.context == context) {
        state.parts = OverlayPartsDrawn{};
    }
    auto left = std::remove_if(state.leftBehind.begin(), state.leftBehind.end(),
                               [&](const OverlayLeftTexture& t) {
                                   if (t.context != context) {
                                       return false;
                                   }
                                   textures.push_back(t.texture);
                                   return true;
                               });
    state.leftBehind.erase(left, state.leftBehind.end());
    if (current && !textures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    }
}
