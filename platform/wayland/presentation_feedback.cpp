// The compositor's word on each picture: one feedback object for each commit
// of the picture's surface, destroyed once it has said shown or discarded.
// (The protocol names a type and its request alike, wp_presentation_feedback:
// the type is spelt with `struct`.)
#include "wayland/presentation_feedback.h"

#include "interfaces/harness.h"
#include "wayland/wayland_state.h"

#include "presentation-time-client-protocol.h"

#include <algorithm>
#include <cstring>

namespace {

// A compositor may leave pictures unanswered for good (a headless output
// that shows nothing); past this many awaited, the oldest is let go of.
constexpr size_t AWAITED_AT_MOST = 8;

PresentationFeedbackState& presentationFeedback_state() {
    return waylandState().presentationFeedback;
}

void presentationFeedback_forget(struct wp_presentation_feedback* feedback) {
    auto& awaited = presentationFeedback_state().awaited;
    awaited.erase(std::remove(awaited.begin(), awaited.end(), feedback), awaited.end());
    wp_presentation_feedback_destroy(feedback);
}

void presentationFeedback_output(void*, struct wp_presentation_feedback*, wl_output*) {}

void presentationFeedback_presented(void*, struct wp_presentation_feedback* feedback, uint32_t, uint32_t,
                                    uint32_t, uint32_t refresh, uint32_t, uint32_t, uint32_t) {
    presentationFeedback_forget(feedback);
    harness_shown(true, refresh);
}

void presentationFeedback_discarded(void*, struct wp_presentation_feedback* feedback) {
    presentationFeedback_forget(feedback);
    harness_shown(false, 0);
}

const wp_presentation_feedback_listener presentationFeedback_listener = {
    presentationFeedback_output, presentationFeedback_presented, presentationFeedback_discarded};

}  // namespace

void presentationFeedback_global(wl_registry* registry, uint32_t name, const char* interface) {
    PresentationFeedbackState& state = presentationFeedback_state();
    if (std::strcmp(interface, wp_presentation_interface.name) == 0 && !state.presentation &&
        harness_watchesShown()) {
        state.presentation = wl_registry_bind(registry, name, &wp_presentation_interface, 1);
    }
}

void presentationFeedback_ask(wl_surface* surface) {
    PresentationFeedbackState& state = presentationFeedback_state();
    if (!state.presentation) {
        return;
    }
    struct wp_presentation_feedback* feedback =
        wp_presentation_feedback(static_cast<wp_presentation*>(state.presentation), surface);
    wp_presentation_feedback_add_listener(feedback, &presentationFeedback_listener, nullptr);
    if (state.awaited.size() >= AWAITED_AT_MOST) {
        presentationFeedback_forget(
            static_cast<struct wp_presentation_feedback*>(state.awaited.front()));
    }
    state.awaited.push_back(feedback);
}

void presentationFeedback_end() {
    PresentationFeedbackState& state = presentationFeedback_state();
    for (void* feedback : state.awaited) {
        wp_presentation_feedback_destroy(static_cast<struct wp_presentation_feedback*>(feedback));
    }
    if (state.presentation) {
        wp_presentation_destroy(static_cast<wp_presentation*>(state.presentation));
    }
    state = PresentationFeedbackState{};
}
