// A server that has MIT-SHM may still be unable to reach the memory (a
// server of another machine, or of another IPC namespace): it answers the
// attach with an error. The attach goes through XCB, checked, so that the
// error comes back here rather than to the process's X error handler,
// which ends the program; the image is then a plain one.
#include "x11/screen_image.h"

#include <X11/Xlib-xcb.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <cstdlib>

namespace {

bool screenImage_hostIsLsbFirst() {
    const uint32_t one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

// The image in a segment the server has attached; false where it could not.
bool screenImage_share(ScreenImage* made, Visual* visual, int depth, int width, int height) {
    Display* display = made->display;
    if (!XShmQueryExtension(display) ||
        (ImageByteOrder(display) == LSBFirst) != screenImage_hostIsLsbFirst()) {
        return false;
    }
    XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                                    &made->segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (!image) {
        return false;
    }
    size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    made->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* at = made->segment.shmid < 0 ? reinterpret_cast<void*>(-1)
                                       : shmat(made->segment.shmid, nullptr, 0);
    bool attached = false;
    if (at != reinterpret_cast<void*>(-1)) {
        made->segment.shmaddr = image->data = static_cast<char*>(at);
        made->segment.readOnly = False;
        xcb_connection_t* connection = XGetXCBConnection(display);
        made->segment.shmseg = xcb_generate_id(connection);
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_shm_attach_checked(connection, made->segment.shmseg,
                                               static_cast<uint32_t>(made->segment.shmid), 0));
        attached = error == nullptr;
        std::free(error);
    }
    if (made->segment.shmid >= 0) {
        // Gone with its last user: the server's attach, and ours.
        shmctl(made->segment.shmid, IPC_RMID, nullptr);
    }
    if (!attached) {
        if (at != reinterpret_cast<void*>(-1)) {
            shmdt(at);
        }
        image->data = nullptr;
        XDestroyImage(image);
        made->segment = XShmSegmentInfo{};
        return false;
    }
    made->image = image;
    made->shared = true;
    return true;
}

bool screenImage_plain(ScreenImage* made, Visual* visual, int depth, int width, int height) {
    XImage* image =
        XCreateImage(made->display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image) {
        return false;
    }
    // Our own byte order: Xlib turns the pixels round for the server where
    // its order differs.
    image->byte_order = screenImage_hostIsLsbFirst() ? LSBFirst : MSBFirst;
    image->data = static_cast<char*>(
        std::calloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height), 1));
    if (!image->data) {
        XDestroyImage(image);
        return false;
    }
    made->image = image;
    return true;
}

}  // namespace

bool screenImage_windowVisual(Display* display, Window window, Visual** visual, int* depth,
                              int* width, int* height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return false;
    }
    *visual = attributes.visual;
    *depth = attributes.depth;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

bool screenImage_make(ScreenImage* made, Display* display, Drawable target, Visual* visual,
                      int depth, int width, int height) {
    *made = ScreenImage{};
    made->display = display;
    made->target = target;
    if (width <= 0 || height <= 0 ||
        !cpuScale_layout(visual->red_mask, visual->green_mask, visual->blue_mask, &made->layout)) {
        return false;
    }
    if (!screenImage_share(made, visual, depth, width, height) &&
        !screenImage_plain(made, visual, depth, width, height)) {
        return false;
    }
    if (made->image->bits_per_pixel != 32) {
        screenImage_free(made);
        return false;
    }
    made->gc = XCreateGC(display, target, 0, nullptr);
    return true;
}

PixelRows screenImage_rows(const ScreenImage& image) {
    PixelRows rows;
    rows.pixels = reinterpret_cast<uint32_t*>(image.image->data);
    rows.width = image.image->width;
    rows.height = image.image->height;
    rows.stride = image.image->bytes_per_line / 4;
    return rows;
}

void screenImage_put(ScreenImage* image, const NativeRect& rect) {
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    auto width = static_cast<unsigned>(rect.width), height = static_cast<unsigned>(rect.height);
    if (image->shared) {
        XShmPutImage(image->display, image->target, image->gc, image->image, rect.x, rect.y, rect.x,
                     rect.y, width, height, False);
    } else {
        XPutImage(image->display, image->target, image->gc, image->image, rect.x, rect.y, rect.x,
                  rect.y, width, height);
    }
    XSync(image->display, False);  // the server has read the pixels
}

void screenImage_free(ScreenImage* image) {
    if (image->gc) {
        XFreeGC(image->display, image->gc);
    }
    if (image->shared) {
        XShmDetach(image->display, &image->segment);
        XSync(image->display, False);
        shmdt(image->segment.shmaddr);
        image->image->data = nullptr;
    }
    if (image->image) {
        XDestroyImage(image->image);  // a plain image's pixels with it
    }
    *image = ScreenImage{};
}
