// A scaled window's pictures scaled by the compositor: three surfaces of the
// layer's own over the window's, in this order from the bottom: a black one
// pixel buffer stretched over the whole window (the bars, whatever the
// compositor shows around a full-screen window), the picture at its own size
// stretched by the viewport to its place, and the layer's parts at the
// window's own pixels. Each commits on its own (desynchronised), the
// window's surface only where they move. Their events come on a queue of
// their own, so that SDL's reading of the connection hands them over but
// never dispatches them.
#include "interfaces/wayland_backend.h"
#include "wayland/wayland_state.h"

#include "viewporter-client-protocol.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

namespace {

CompositorPresentState& compositorPresent_state() { return waylandState().compositorPresent; }

void compositorPresent_global(void* data, wl_registry* registry, uint32_t name,
                              const char* interface, uint32_t version) {
    auto* state = static_cast<CompositorPresentState*>(data);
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
void compositorPresent_makeSurface(CompositorPresentState& state, void** surface,
                                   void** subsurface, void** viewport) {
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
    compositorPresent_destroySurface(&state.parts, &state.partsSub, nullptr);
    compositorPresent_destroySurface(&state.picture, &state.pictureSub, &state.pictureView);
    compositorPresent_destroySurface(&state.black, &state.blackSub, &state.blackView);
    for (ShmBuffer& buffer : state.pictures) {
        compositorPresent_freeBuffer(&buffer);
    }
    for (ShmBuffer& buffer : state.partsBuffers) {
        compositorPresent_freeBuffer(&buffer);
    }
    compositorPresent_freeBuffer(&state.blackBuffer);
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
    void* refused = state.refused;
    state = CompositorPresentState{};
    state.refused = refused;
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

}  // namespace

bool compositorPresent_start(const WaylandWindow& window) {
    CompositorPresentState& state = compositorPresent_state();
    if (state.parent == window.surface && state.display) {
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
        state.refused = window.surface;  // asked once: the program scales its picture itself
        return false;
    }
    compositorPresent_makeSurface(state, &state.black, &state.blackSub, &state.blackView);
    compositorPresent_makeSurface(state, &state.picture, &state.pictureSub, &state.pictureView);
    compositorPresent_makeSurface(state, &state.parts, &state.partsSub, nullptr);
    // Pictures come bottom row first, as OpenGL reads them: turned over here.
    wl_surface_set_buffer_transform(static_cast<wl_surface*>(state.picture),
                                    WL_OUTPUT_TRANSFORM_FLIPPED_180);
    wl_surface_set_buffer_transform(static_cast<wl_surface*>(state.parts),
                                    WL_OUTPUT_TRANSFORM_FLIPPED_180);
    if (!compositorPresent_makeBuffer(state, &state.blackBuffer, 1, 1, false)) {
        compositorPresent_end(state);
        return false;
    }
    std::memset(state.blackBuffer.memory, 0, 4);
    auto* black = static_cast<wl_surface*>(state.black);
    wl_surface_attach(black, static_cast<wl_buffer*>(state.blackBuffer.buffer), 0, 0);
    wl_surface_damage_buffer(black, 0, 0, 1, 1);
    return true;
}

unsigned char* compositorPresent_pictureMemory(const WaylandWindow& window, int width,
                                               int height) {
    CompositorPresentState& state = compositorPresent_state();
    if (!state.display || state.parent != window.surface) {
        return nullptr;
    }
    compositorPresent_takeEvents(state);
    if (state.frame || wl_display_get_error(static_cast<wl_display*>(state.display)) != 0) {
        return nullptr;  // the compositor has not shown the last one yet
    }
    ShmBuffer* buffer =
        compositorPresent_freeOf(state, state.pictures, PICTURE_BUFFERS, width, height, false);
    state.nextPicture = buffer;
    return buffer ? static_cast<unsigned char*>(buffer->memory) : nullptr;
}

unsigned char* compositorPresent_partsMemory(const WaylandWindow& window, int width, int height) {
    CompositorPresentState& state = compositorPresent_state();
    if (!state.display || state.parent != window.surface || width <= 0 || height <= 0) {
        return nullptr;
    }
    ShmBuffer* buffer =
        compositorPresent_freeOf(state, state.partsBuffers, PARTS_BUFFERS, width, height, true);
    state.nextParts = buffer;
    return buffer ? static_cast<unsigned char*>(buffer->memory) : nullptr;
}

void compositorPresent_post(const WaylandWindow& window, const ScreenPlacement& placement,
                            int logicalWidth, int logicalHeight, const NativeRect* partsAt) {
    CompositorPresentState& state = compositorPresent_state();
    if (!state.display || state.parent != window.surface || !state.nextPicture ||
        placement.windowWidth <= 0 || placement.windowHeight <= 0) {
        return;
    }
    // The window's pixels in the compositor's units: the window's drawable
    // is a whole multiple of its logical size.
    int factor = placement.windowWidth / (logicalWidth > 0 ? logicalWidth : placement.windowWidth);
    if (factor < 1) {
        factor = 1;
    }
    auto* parent = static_cast<wl_surface*>(state.parent);
    bool moved = false;
    if (logicalWidth != state.logicalWidth || logicalHeight != state.logicalHeight) {
        state.logicalWidth = logicalWidth;
        state.logicalHeight = logicalHeight;
        wp_viewport_set_destination(static_cast<wp_viewport*>(state.blackView), logicalWidth,
                                    logicalHeight);
        wl_surface_commit(static_cast<wl_surface*>(state.black));
        moved = true;
    }
    NativeRect at{placement.x / factor, placement.y / factor, placement.width / factor,
                  placement.height / factor};
    if (at.x != state.pictureAt.x || at.y != state.pictureAt.y ||
        at.width != state.pictureAt.width || at.height != state.pictureAt.height) {
        state.pictureAt = at;
        wl_subsurface_set_position(static_cast<wl_subsurface*>(state.pictureSub), at.x, at.y);
        wp_viewport_set_destination(static_cast<wp_viewport*>(state.pictureView), at.width,
                                    at.height);
        moved = true;
    }
    auto* picture = static_cast<wl_surface*>(state.picture);
    ShmBuffer* buffer = state.nextPicture;
    wl_surface_attach(picture, static_cast<wl_buffer*>(buffer->buffer), 0, 0);
    wl_surface_damage_buffer(picture, 0, 0, buffer->width, buffer->height);
    buffer->busy = true;
    state.nextPicture = nullptr;
    auto* frame = wl_surface_frame(picture);
    wl_callback_add_listener(frame, &compositorPresent_frameListener, &state);
    state.frame = frame;
    wl_surface_commit(picture);
    if (partsAt && partsAt->width <= 0) {
        // No part shows: the surface shows nothing.
        wl_surface_attach(static_cast<wl_surface*>(state.parts), nullptr, 0, 0);
        wl_surface_commit(static_cast<wl_surface*>(state.parts));
    } else if (partsAt && state.nextParts) {
        auto* parts = static_cast<wl_surface*>(state.parts);
        ShmBuffer* partsBuffer = state.nextParts;
        wl_surface_set_buffer_scale(parts, factor);
        wl_surface_attach(parts, static_cast<wl_buffer*>(partsBuffer->buffer), 0, 0);
        wl_surface_damage_buffer(parts, 0, 0, partsBuffer->width, partsBuffer->height);
        partsBuffer->busy = true;
        state.nextParts = nullptr;
        wl_surface_commit(parts);
        if (partsAt->x / factor != state.partsAt.x || partsAt->y / factor != state.partsAt.y) {
            state.partsAt = NativeRect{partsAt->x / factor, partsAt->y / factor, 0, 0};
            wl_subsurface_set_position(static_cast<wl_subsurface*>(state.partsSub),
                                       state.partsAt.x, state.partsAt.y);
            moved = true;
        }
    }
    // Where the sub-surfaces are is the parent's state, taken at its commit.
    if (moved) {
        wl_surface_commit(parent);
    }
    wl_display_flush(static_cast<wl_display*>(state.display));
}

void compositorPresent_stop(const WaylandWindow& window) {
    CompositorPresentState& state = compositorPresent_state();
    if (state.display && (!window.surface || state.parent == window.surface)) {
        compositorPresent_end(state);
    }
}
