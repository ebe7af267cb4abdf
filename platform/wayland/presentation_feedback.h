// The compositor's word on each picture it was handed (the presentation-time
// protocol): shown on the output, or never shown. Asked only where the
// harness watches (harness_watchesShown), so the program itself asks nothing;
// what comes back goes to the harness (harness_shown) as the presenter's
// queue hands it over.
#pragma once

#include <wayland-client.h>

#include <cstdint>

// Takes the protocol's global where the presenter's registry announces it.
void presentationFeedback_global(wl_registry* registry, uint32_t name, const char* interface);
// Asks for the word on the surface's next commit, where the compositor
// offers the protocol and someone watches.
void presentationFeedback_ask(wl_surface* surface);
// Lets go of the global and of the words still awaited, with the presenter's
// queue still there.
void presentationFeedback_end();
