// A scaled window's pictures scaled by the compositor: three surfaces of the
// layer's own over the window's, in this order from the bottom: a black one
// pixel buffer stretched over the whole window (the bars, whatever the
// compositor shows around a full-screen window), the picture at its own size
// stretched by the viewport to its place, and the layer's parts at the
// output's own pixels. Each commits on its own (desynchronised), the
// window's surface only where they move. Their events come on a queue of
// their own, so that SDL's reading of the connection hands them over but
// never dispatches them.
//
// Where the sub-surfaces go is counted in the compositor's units, the
// window's size as SDL tells it; the window's pixels are its drawable. At a
// whole scale (1, 2) the parts' buffer has that many pixels to a unit
// (wl_surface.set_buffer_scale). At a fractional one (KDE Plasma at 150 %)
// the parts' buffer has buffer scale 1 and the viewport's destination in
// units, at the scale the compositor prefers for the parts' surface
// (wp_fractional_scale_v1, where it offers it; else the window's pixels to
// its units), so that it shows their pixels as they are, unresampled.
//
// The picture reaches its surface one of two ways, each a presenter: copied
// on the graphics card into an EGL surface of its own (egl_picture.cpp), or,
// where that cannot be, read back and put in shared memory. The parts are
// always in shared memory: they change seldom, and only where they do.
#include "gl/gl_drawing.h"
#include "interfaces/harness.h"
#include "interfaces/wayland_backend.h"
#include "wayland/egl_picture.h"
#include "wayland/presentation_feedback.h"
#include "wayland/wayland_state.h"

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

CompositorPresentState& compositorPresent_state() { return waylandState().compositorPresent; }

void compositorPresent_global(void* data, wl_registry* registry, uint32_t name,
                              const char* interface, uint32_t version) {
    auto* state = static_cast<CompositorPresentState*>(data);
    presentationFeedback_global(registry, name, interface);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
        // Version 4: surfaces take a buffer scale (3) and damage in the
        // buffer's own pixels (4).
        state->compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
        state->subcompositor = wl_registry_bind(registry, name, &wl_subcompositor_interface, 1);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        state->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
        state->viewporter = wl_registry_bind(registry, name, &wp_viewporter_interface, 1);
    } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
        state->fractionalScales =
            wl_registry_bind(registry, name, &wp_fractional_scale_manager_v1_interface, 1);
    }
}

void compositorPresent_globalGone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener compositorPresent_registryListener = {compositorPresent_global,
                                                                 compositorPresent_globalGone};

void compositorPresent_released(void* data, wl_buffer*) {
    static_cast<ShmBuffer*>(data)->busy = false;
}

const wl_buffer_listener compositorPresent_bufferListener = {compositorPresent_released};

void compositorPresent_frameDone(void* data, wl_callback* callback, uint32_t) {
    auto* state = static_cast<CompositorPresentState*>(data);
    wl_callback_destroy(callback);
    if (state->frame == callback) {
        state->frame = nullptr;
    }
}

const wl_callback_listener compositorPresent_frameListener = {compositorPresent_frameDone};

void compositorPresent_preferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
    static_cast<CompositorPresentState*>(data)->preferredScale = static_cast<int>(scale);
}

const wp_fractional_scale_v1_listener compositorPresent_scaleListener = {
    compositorPresent_preferredScale};

void compositorPresent_freeBuffer(ShmBuffer* buffer) {
    if (buffer->buffer) {
        wl_buffer_destroy(static_cast<wl_buffer*>(buffer->buffer));
    }
    if (buffer->memory) {
        munmap(buffer->memory, buffer->bytes);
    }
    *buffer = ShmBuffer{};
}

// A buffer of width x height in shared memory, of ARGB8888 (premultiplied)
// or XRGB8888; false where the memory cannot be had.
bool compositorPresent_makeBuffer(CompositorPresentState& state, ShmBuffer* buffer, int width,
                                  int height, bool alpha) {
    compositorPresent_freeBuffer(buffer);
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    int fd = memfd_create("quorvax-picture", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool =
        wl_shm_create_pool(static_cast<wl_shm*>(state.shm), fd, static_cast<int32_t>(bytes));
    wl_buffer* made = wl_shm_pool_create_buffer(
        pool, 0, width, height, width * 4, alpha ? WL_SHM_FORMAT_ARGB8888 : WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);  // the buffer keeps the memory
    close(fd);
    *buffer = ShmBuffer{made, memory, bytes, width, height, false};
    wl_buffer_add_listener(made, &compositorPresent_bufferListener, buffer);
    return true;
}

// The events SDL has read for the queue, and those waiting on the socket,
// without waiting for any.
void compositorPresent_takeEvents(CompositorPresentState& state) {
    auto* display = static_cast<wl_display*>(state.display);
    auto* queue = static_cast<wl_event_queue*>(state.queue);
    while (wl_display_prepare_read_queue(display, queue) != 0) {
        if (wl_display_dispatch_queue_pending(display, queue) < 0) {
            return;  // the connection is lost: the program's queue says so
        }
    }
    wl_display_flush(display);
    pollfd readable{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&readable, 1, 0) > 0) {
        wl_display_read_events(display);
    } else {
        wl_display_cancel_read(display);
    }
    wl_display_dispatch_queue_pending(display, queue);
}

// A surface of the layer's own, a sub-surface of the window's committing on
// its own, with a viewport where it is scaled.
void compositorPresent_makeSurface(CompositorPresentState& state, void** surface, void** subsurface,
                                   void** viewport) {
    auto* made = wl_compositor_create_surface(static_cast<wl_compositor*>(state.compositor));
    auto* sub = wl_subcompositor_get_subsurface(static_cast<wl_subcompositor*>(state.subcompositor),
                                                made, static_cast<wl_surface*>(state.parent));
    wl_subsurface_set_desync(sub);
    // Nothing of it takes the pointer or the keys: they stay the window's.
    wl_region* none = wl_compositor_create_region(static_cast<wl_compositor*>(state.compositor));
    wl_surface_set_input_region(made, none);
    wl_region_destroy(none);
    *surface = made;
    *subsurface = sub;
    if (viewport) {
        *viewport = wp_viewporter_get_viewport(static_cast<wp_viewporter*>(state.viewporter), made);
    }
}

void compositorPresent_destroySurface(void** surface, void** subsurface, void** viewport) {
    if (viewport && *viewport) {
        wp_viewport_destroy(static_cast<wp_viewport*>(*viewport));
        *viewport = nullptr;
    }
    if (*subsurface) {
        wl_subsurface_destroy(static_cast<wl_subsurface*>(*subsurface));
        *subsurface = nullptr;
    }
    if (*surface) {
        wl_surface_destroy(static_cast<wl_surface*>(*surface));
        *surface = nullptr;
    }
}

void compositorPresent_end(CompositorPresentState& state) {
    if (!state.display) {
        return;
    }
    if (state.frame) {
        wl_callback_destroy(static_cast<wl_callback*>(state.frame));
    }
    eglPicture_destroy();  // before the surface it is on
    if (state.partsScale) {
        wp_fractional_scale_v1_destroy(static_cast<wp_fractional_scale_v1*>(state.partsScale));
    }
    compositorPresent_destroySurface(&state.parts, &state.partsSub, &state.partsView);
    compositorPresent_destroySurface(&state.picture, &state.pictureSub, &state.pictureView);
    compositorPresent_destroySurface(&state.black, &state.blackSub, &state.blackView);
    presentationFeedback_end();
    for (ShmBuffer& buffer : state.pictures) {
        compositorPresent_freeBuffer(&buffer);
    }
    for (ShmBuffer& buffer : state.partsBuffers) {
        compositorPresent_freeBuffer(&buffer);
    }
    compositorPresent_freeBuffer(&state.blackBuffer);
    if (state.fractionalScales) {
        wp_fractional_scale_manager_v1_destroy(
            static_cast<wp_fractional_scale_manager_v1*>(state.fractionalScales));
    }
    if (state.viewporter) {
        wp_viewporter_destroy(static_cast<wp_viewporter*>(state.viewporter));
    }
    if (state.shm) {
        wl_shm_destroy(static_cast<wl_shm*>(state.shm));
    }
    if (state.subcompositor) {
        wl_subcompositor_destroy(static_cast<wl_subcompositor*>(state.subcompositor));
    }
    if (state.compositor) {
        wl_compositor_destroy(static_cast<wl_compositor*>(state.compositor));
    }
    if (state.registry) {
        wl_registry_destroy(static_cast<wl_registry*>(state.registry));
    }
    if (state.wrapper) {
        wl_proxy_wrapper_destroy(state.wrapper);
    }
    auto* display = static_cast<wl_display*>(state.display);
    auto* queue = static_cast<wl_event_queue*>(state.queue);
    // The parent shows none of them from its next state on.
    wl_surface_commit(static_cast<wl_surface*>(state.parent));
    wl_display_flush(display);
    wl_event_queue_destroy(queue);
    CompositorPresentState fresh;
    fresh.refused = state.refused;
    fresh.directRefused = state.directRefused;
    fresh.directRefusal = state.directRefusal;
    state = fresh;
}

// A free buffer of the set, made at that size where it is not; null where
// all are with the compositor.
ShmBuffer* compositorPresent_freeOf(CompositorPresentState& state, ShmBuffer* set, int count,
                                    int width, int height, bool alpha) {
    for (int i = 0; i < count; ++i) {
        ShmBuffer& buffer = set[i];
        if (buffer.busy) {
            continue;
        }
        if ((buffer.width != width || buffer.height != height) &&
            !compositorPresent_makeBuffer(state, &buffer, width, height, alpha)) {
            return nullptr;
        }
        return &buffer;
    }
    return nullptr;
}

// The surfaces made on the window, for the picture by EGL (direct) or in
// shared memory: each presenter starts them afresh where the other had them.
bool compositorPresent_startOn(const WaylandWindow& window, bool direct, bool* fresh) {
    CompositorPresentState& state = compositorPresent_state();
    *fresh = false;
    if (state.parent == window.surface && state.display && state.direct == direct) {
        return true;
    }
    compositorPresent_end(state);
    if (!window.display || !window.surface || window.surface == state.refused) {
        return false;
    }
    auto* display = static_cast<wl_display*>(window.display);
    state.display = display;
    state.parent = window.surface;
    auto* queue = wl_display_create_queue(display);
    state.queue = queue;
    state.wrapper = wl_proxy_create_wrapper(display);
    wl_proxy_set_queue(static_cast<wl_proxy*>(state.wrapper), queue);
    auto* registry = wl_display_get_registry(static_cast<wl_display*>(state.wrapper));
    state.registry = registry;
    wl_registry_add_listener(registry, &compositorPresent_registryListener, &state);
    if (wl_display_roundtrip_queue(display, queue) < 0 || !state.compositor ||
        !state.subcompositor || !state.shm || !state.viewporter) {
        compositorPresent_end(state);
        state.refused = window.surface;  // asked once: the next presenter shows it
        return false;
    }
    compositorPresent_makeSurface(state, &state.black, &state.blackSub, &state.blackView);
    compositorPresent_makeSurface(state, &state.picture, &state.pictureSub, &state.pictureView);
    compositorPresent_makeSurface(state, &state.parts, &state.partsSub, &state.partsView);
    // Asked of the parts' own surface, never of the window's: SDL may ask
    // for the window's itself, and a surface has one at most.
    if (state.fractionalScales) {
        auto* scale = wp_fractional_scale_manager_v1_get_fractional_scale(
            static_cast<wp_fractional_scale_manager_v1*>(state.fractionalScales),
            static_cast<wl_surface*>(state.parts));
        wp_fractional_scale_v1_add_listener(scale, &compositorPresent_scaleListener, &state);
        state.partsScale = scale;
    }
    if (!compositorPresent_makeBuffer(state, &state.blackBuffer, 1, 1, false)) {
        compositorPresent_end(state);
        return false;
    }
    std::memset(state.blackBuffer.memory, 0, 4);
    auto* black = static_cast<wl_surface*>(state.black);
    wl_surface_attach(black, static_cast<wl_buffer*>(state.blackBuffer.buffer), 0, 0);
    wl_surface_damage_buffer(black, 0, 0, 1, 1);
    state.direct = direct;
    *fresh = true;
    return true;
}

// The picture's EGL surface given up on the window, and why: its pictures
// go through shared memory from the next swap on.
void compositorPresent_refuseDirect(CompositorPresentState& state, void* window, const char* why) {
    compositorPresent_end(state);
    state.directRefused = window;
    state.directRefusal = why;
}

// The surfaces started for the picture's EGL surface, asked once a window
// whether that is the better way. On a software renderer it is not: there
// the copy into the EGL surface is drawn on the processor, and Mesa copies
// the result into shared memory again, which costs more than the read-back
// (docs/performance.md); the tests ask for it there all the same
// (harness_presentWithGL).
bool compositorPresent_startDirect(const WaylandWindow& window, bool* fresh) {
    CompositorPresentState& state = compositorPresent_state();
    *fresh = false;
    if (window.surface == state.directRefused) {
        return false;
    }
    bool started = state.display && state.parent == window.surface && state.direct;
    if (!started && !harness_presentWithGL() && glDrawing_softwareRenderer()) {
        compositorPresent_refuseDirect(
            state, window.surface, "OpenGL is a software renderer, which copies on the processor");
        return false;
    }
    return compositorPresent_startOn(window, true, fresh);
}

// RGBA rows, the bottom one first, as B, G, R, A rows top first: the order
// of Wayland's ARGB8888 and XRGB8888 in memory. `into` is `stride` pixels
// wide; the rows go to its column x, row y.
void compositorPresent_copyRows(const std::vector<unsigned char>& from, int width, int height,
                                unsigned char* into, int stride, int x, int y) {
    for (int row = 0; row < height; ++row) {
        const unsigned char* source =
            from.data() + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width) * 4;
        unsigned char* target =
            into + (static_cast<size_t>(y + row) * static_cast<size_t>(stride) + x) * 4;
        for (int column = 0; column < width; ++column, source += 4, target += 4) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            target[3] = source[3];
        }
    }
}

// A size in the compositor's units at a scale in 120ths, in pixels, rounded
// halfway away from zero as a fractional scale's buffers are.
int compositorPresent_atScale(int units, int scale) { return (units * scale + 60) / 120; }

// The parts' pixels to the window's units, in 120ths: the window's pixels
// to its units where those are a whole multiple, else the compositor's
// preferred scale where the parts are at it, else the pixels to the units.
int compositorPresent_partsScale(const CompositorPresentState& state, int pixels, int pixelsHigh,
                                 int units, int unitsHigh) {
    if (pixels >= units && pixels % units == 0 && pixelsHigh % unitsHigh == 0 &&
        pixels / units == pixelsHigh / unitsHigh) {
        return pixels / units * 120;
    }
    if (state.preferredScale > 0 &&
        compositorPresent_atScale(units, state.preferredScale) == pixels) {
        return state.preferredScale;
    }
    return std::max(1, (pixels * 120 + units / 2) / units);
}

// The span from `from` to `to` of the parts' pixels, `pixels` in all over
// `units` of the compositor's, rounded out to a span of whole units whose
// ends fall on whole pixels: the units' first and its count, the pixels'.
struct PartsSpan {
    int unit = 0, units = 0, pixel = 0, pixels = 0;
};

PartsSpan compositorPresent_span(int from, int to, int pixels, int units, int scale) {
    int step = 120 / std::gcd(scale, 120);  // units that make whole pixels
    auto pixelOf = [&](int unit) { return unit >= units ? pixels : unit * scale / 120; };
    int first = from * 120 / scale / step * step;
    int last = std::min(units, ((to * 120 + scale - 1) / scale + step - 1) / step * step);
    return PartsSpan{first, last - first, pixelOf(first), pixelOf(last) - pixelOf(first)};
}

// The parts handed over, on their surface at the output's own pixels: their
// buffer is the parts' place rounded out to whole units, clear where the
// parts do not reach.
void compositorPresent_showParts(CompositorPresentState& state, const PresentPicture& picture) {
    auto* parts = static_cast<wl_surface*>(state.parts);
    const NativeRect& at = picture.partsAt;
    int units = picture.inUnits.windowWidth, unitsHigh = picture.inUnits.windowHeight;
    if (at.width <= 0 || at.height <= 0 || units <= 0 || unitsHigh <= 0 ||
        picture.parts.size() < static_cast<size_t>(at.width) * static_cast<size_t>(at.height) * 4) {
        wl_surface_attach(parts, nullptr, 0, 0);  // no part shows
        wl_surface_commit(parts);
        return;
    }
    int scale = compositorPresent_partsScale(state, picture.partsWidth, picture.partsHeight, units,
                                             unitsHigh);
    PartsSpan across =
        compositorPresent_span(at.x, at.x + at.width, picture.partsWidth, units, scale);
    PartsSpan down =
        compositorPresent_span(at.y, at.y + at.height, picture.partsHeight, unitsHigh, scale);
    ShmBuffer* buffer = compositorPresent_freeOf(state, state.partsBuffers, PARTS_BUFFERS,
                                                 across.pixels, down.pixels, true);
    if (!buffer) {
        return;  // both with the compositor still: these parts are not shown
    }
    std::memset(buffer->memory, 0, buffer->bytes);
    compositorPresent_copyRows(picture.parts, at.width, at.height,
                               static_cast<unsigned char*>(buffer->memory), across.pixels,
                               at.x - across.pixel, at.y - down.pixel);
    bool whole = scale % 120 == 0;
    wl_surface_set_buffer_scale(parts, whole ? scale / 120 : 1);
    wp_viewport_set_destination(static_cast<wp_viewport*>(state.partsView),
                                whole ? -1 : across.units, whole ? -1 : down.units);
    wl_surface_attach(parts, static_cast<wl_buffer*>(buffer->buffer), 0, 0);
    wl_surface_damage_buffer(parts, 0, 0, across.pixels, down.pixels);
    buffer->busy = true;
    wl_surface_commit(parts);
    if (across.unit != state.partsAt.x || down.unit != state.partsAt.y) {
        state.partsAt = NativeRect{across.unit, down.unit, 0, 0};
        wl_subsurface_set_position(static_cast<wl_subsurface*>(state.partsSub), state.partsAt.x,
                                   state.partsAt.y);
        state.moved = true;
    }
}

void compositorPresent_show(const PresentTarget& target) {
    CompositorPresentState& state = compositorPresent_state();
    PresentPicture& picture = state.handed;
    if (!state.display || state.parent != target.wayland.surface || picture.width <= 0 ||
        picture.height <= 0) {
        return;
    }
    const char* why = nullptr;
    ShmBuffer* buffer = nullptr;
    if (state.direct) {
        if (!picture.framebuffer ||
            !eglPicture_ready(state.picture, picture.width, picture.height, &why)) {
            compositorPresent_refuseDirect(state, state.parent,
                                           why ? why : "no framebuffer was handed over");
            return;
        }
    } else {
        buffer = compositorPresent_freeOf(state, state.pictures, PICTURE_BUFFERS, picture.width,
                                          picture.height, false);
        if (!buffer) {
            return;
        }
        compositorPresent_copyRows(picture.pixels, picture.width, picture.height,
                                   static_cast<unsigned char*>(buffer->memory), picture.width, 0,
                                   0);
    }
    const ScreenPlacement& inUnits = picture.inUnits;
    int logicalWidth = inUnits.windowWidth, logicalHeight = inUnits.windowHeight;
    if (logicalWidth != state.logicalWidth || logicalHeight != state.logicalHeight) {
        state.logicalWidth = logicalWidth;
        state.logicalHeight = logicalHeight;
        wp_viewport_set_destination(static_cast<wp_viewport*>(state.blackView), logicalWidth,
                                    logicalHeight);
        wl_surface_commit(static_cast<wl_surface*>(state.black));
        state.moved = true;
    }
    NativeRect at{inUnits.x, inUnits.y, inUnits.width, inUnits.height};
    if (at.x != state.pictureAt.x || at.y != state.pictureAt.y ||
        at.width != state.pictureAt.width || at.height != state.pictureAt.height) {
        state.pictureAt = at;
        wl_subsurface_set_position(static_cast<wl_subsurface*>(state.pictureSub), at.x, at.y);
        wp_viewport_set_destination(static_cast<wp_viewport*>(state.pictureView), at.width,
                                    at.height);
        state.moved = true;
    }
    // Asked before the picture's commit, which carries it: Mesa's, in its
    // swap, or the one here.
    auto* surface = static_cast<wl_surface*>(state.picture);
    auto* frame = wl_surface_frame(surface);
    wl_callback_add_listener(frame, &compositorPresent_frameListener, &state);
    state.frame = frame;
    presentationFeedback_ask(surface);
    if (state.direct) {
        if (!eglPicture_show(*picture.framebuffer, &why)) {
            // A lost connection is the program's queue's to say: nothing
            // else is tried on it.
            if (wl_display_get_error(static_cast<wl_display*>(state.display)) == 0) {
                compositorPresent_refuseDirect(state, state.parent, why);
            }
            return;
        }
    } else {
        wl_surface_attach(surface, static_cast<wl_buffer*>(buffer->buffer), 0, 0);
        wl_surface_damage_buffer(surface, 0, 0, buffer->width, buffer->height);
        buffer->busy = true;
        wl_surface_commit(surface);
    }
    if (!state.wayTold) {
        state.wayTold = true;
        harness_presentWay(state.direct ? "wayland-egl" : "wayland-shm",
                           state.direct ? nullptr : state.directRefusal);
    }
    if (picture.partsChanged) {
        compositorPresent_showParts(state, picture);
    }
    // Where the sub-surfaces are is the parent's state, taken at its commit.
    if (state.moved) {
        wl_surface_commit(static_cast<wl_surface*>(state.parent));
        state.moved = false;
    }
    wl_display_flush(static_cast<wl_display*>(state.display));
    harness_presented();
}

// The picture to fill in, where the compositor has shown the last one and a
// buffer is free for the next: its frame callbacks pace the pictures, one
// for each frame of its output, handed over at the first swap after it.
PresentPicture* compositorPresent_idle(const PresentTarget& target) {
    CompositorPresentState& state = compositorPresent_state();
    if (!state.display || state.parent != target.wayland.surface) {
        return nullptr;
    }
    compositorPresent_takeEvents(state);
    if (state.frame || wl_display_get_error(static_cast<wl_display*>(state.display)) != 0) {
        return nullptr;
    }
    if (state.direct) {
        return &state.handed;  // Mesa waits for a buffer of its own where it must
    }
    for (const ShmBuffer& buffer : state.pictures) {
        if (!buffer.busy) {
            return &state.handed;
        }
    }
    return nullptr;
}

PresenterAbilities compositorPresent_abilities(bool direct) {
    PresenterAbilities can;
    can.takesPixels = true;
    can.takesFramebuffer = direct;
    can.onWaylandSurface = true;
    can.pacesItself = true;
    return can;
}

// direct: the picture by EGL, else in shared memory.
class CompositorPresenter final : public ScreenPresenter {
public:
    explicit CompositorPresenter(bool direct)
        : ScreenPresenter(compositorPresent_abilities(direct)), direct_(direct) {}
    bool start(const PresentTarget& target, bool* fresh) override {
        return direct_ ? compositorPresent_startDirect(target.wayland, fresh)
                       : compositorPresent_startOn(target.wayland, false, fresh);
    }
    PresentPicture* idlePicture(const PresentTarget& target) override {
        return compositorPresent_idle(target);
    }
    void post(const PresentTarget& target) override { compositorPresent_show(target); }
    void partsPixels(const PresentTarget& target, int units, int unitsHigh, int* width,
                     int* height) override {
        const CompositorPresentState& state = compositorPresent_state();
        if (state.display && state.parent == target.wayland.surface && state.preferredScale > 0) {
            *width = compositorPresent_atScale(units, state.preferredScale);
            *height = compositorPresent_atScale(unitsHigh, state.preferredScale);
        }
    }
    void stop(const PresentTarget& target) override {
        CompositorPresentState& state = compositorPresent_state();
        if (state.display && state.parent == target.wayland.surface) {
            compositorPresent_end(state);
        }
    }

private:
    const bool direct_;
};

}  // namespace

// Each keeps nothing but which it is: the surfaces are the room's state.
ScreenPresenter& compositorPresent_directPresenter() {
    static CompositorPresenter presenter(true);
    return presenter;
}

ScreenPresenter& compositorPresent_presenter() {
    static CompositorPresenter presenter(false);
    return presenter;
}

void compositorPresent_endAll() { compositorPresent_end(compositorPresent_state()); }
