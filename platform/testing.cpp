// The layer back to the state it starts in, so that one test leaves nothing
// behind for the next: no window, dialog, menu, context, device context,
// palette or timer, an empty queue, and no hook, clock or observer set.
#include "internal.h"
#include "platform/testing.h"

void platform_testing::resetLayer() {
    window_reset();  // first: their procedures still see the layer whole
    wgl_reset();
    gdi_reset();
    palette_reset();
    timer_reset();
    menu_reset();
    queue_reset();
    setMessageBoxHook(nullptr);
    setClock(nullptr);
    setDispatchObserver(nullptr);
    setSwapObserver(nullptr);
}
