// The program's own thread presenting a scaled window's picture, drawn
// scaled in the program's current context: the presenter that can always
// present, where no other can (interfaces/presenter.h). The scaled screen
// (scaled_screen.cpp) paces it, one band a swap.
#include "win32/win32_rules.h"

namespace {

PresenterAbilities contextPresent_abilities() {
    PresenterAbilities can;
    can.inBands = true;
    return can;
}

class ContextPresenter final : public ScreenPresenter {
public:
    ContextPresenter() : ScreenPresenter(contextPresent_abilities()) {}

    bool start(const PresentTarget&, bool* fresh) override {
        *fresh = false;
        return true;
    }

    void drawBand(const PresentTarget& target, PresentFrame& frame) override {
        if (frame.held && frame.band == 0) {
            offscreen_takePicture(frame.picture);
        }
        offscreen_present(*frame.picture, frame.placement, frame.nearest, !frame.held, frame.band,
                          frame.bands);
        if (frame.band + 1 >= frame.bands) {
            overlay_draw(target.window, frame.placement);
        }
        offscreen_finish();  // the present's cost paid here, not in the program's next frame
    }

    void swap(const PresentTarget& target) override { sdlContext_swap(target.native); }
};

}  // namespace

ScreenPresenter& contextPresent_presenter() {
    static ContextPresenter presenter;  // keeps nothing: every call is handed what it draws
    return presenter;
}
