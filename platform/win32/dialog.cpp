// Modal dialogs built from their templates and drawn by the overlay over the
// owner's frame, at the window's top-left. The modal loop keeps dispatching
// every other message, so the owner goes on ticking and painting behind it.
#include "internal.h"

#define IMGUI_DEFINE_MATH_OPERATORS  // ImVec2 sums, for the control rectangles
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

struct Dialog {
    const DialogResource* resource = nullptr;
    DLGPROC proc = nullptr;
    HWND host = nullptr;           // the window with the SDL window it is drawn in
    HWND previousDialog = nullptr; // what the host showed before this one
    std::vector<HWND> controls;    // in template order, control i from resource->controls[i]
    bool ended = false;
    INT_PTR result = 0;
};

namespace {

const char* const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

Dialog* dialog_of(HWND window) { return window_isAlive(window) ? window->dialog : nullptr; }

const DialogControlResource& dialog_controlResource(const Dialog& dialog, size_t i) {
    return dialog.resource->controls[i];
}

HWND dialog_control(HWND window, int id) {
    Dialog* dialog = dialog_of(window);
    if (!dialog) {
        return nullptr;
    }
    for (size_t i = 0; i < dialog->controls.size(); ++i) {
        if (dialog_controlResource(*dialog, i).id == id) {
            return dialog->controls[i];
        }
    }
    return nullptr;
}

bool dialog_isButton(const DialogControlResource& control, DWORD type) {
    return SDL_strcasecmp(control.className, "BUTTON") == 0 && (control.style & BS_TYPEMASK) == type;
}

int dialog_defaultButton(const Dialog& dialog) {
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog_isButton(dialog_controlResource(dialog, i), BS_DEFPUSHBUTTON)) {
            return dialog_controlResource(dialog, i).id;
        }
    }
    return IDOK;
}

void dialog_command(HWND window, int id) {
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog_control(window, id)));
}

// What the dialog manager does with what the dialog procedure leaves.
LRESULT CALLBACK dialog_windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* dialog = window->dialog;
    INT_PTR handled = dialog && dialog->proc ? dialog->proc(window, message, wParam, lParam) : FALSE;
    if (handled || message == WM_INITDIALOG) {
        return handled;
    }
    if (message == WM_CLOSE) {
        // The close box is the Cancel button's other way in.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dialog_control(window, IDCANCEL)));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND dialog_create(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    const DialogResource* resource = module_findDialog(instance, templateName);
    HWND host = owner;
    while (window_isAlive(host) && !host->sdl) {
        host = host->owner;  // a dialog's own dialogs are drawn in the same window
    }
    if (!resource || !window_isAlive(host)) {
        return nullptr;
    }
    HWND window = window_createDrawn(owner, resource->caption ? resource->caption : "",
                                     resource->style, dialog_windowProc);
    auto* dialog = new Dialog;
    dialog->resource = resource;
    dialog->proc = proc;
    dialog->host = host;
    dialog->previousDialog = host->openDialog;
    window->dialog = dialog;
    for (int i = 0; i < resource->controlCount; ++i) {
        const DialogControlResource& control = resource->controls[i];
        dialog->controls.push_back(
            window_createDrawn(window, control.text ? control.text : "", control.style, nullptr));
    }
    host->openDialog = window;
    window->visible = true;
    host->invalid = true;  // the dialog shows with the host's next frame
    return window;
}

namespace {

// Dialog units to pixels with the base units of the font the dialog is drawn
// in: the average width of the letters, and the font's height.
ImVec2 dialog_pixels(int x, int y) {
    static float baseX = 0;
    if (baseX == 0) {
        baseX = static_cast<float>(static_cast<int>(ImGui::CalcTextSize(LETTERS).x + 26) / 52);
    }
    float baseY = ImGui::GetFontSize();
    return ImVec2(static_cast<float>(static_cast<int>(x * baseX / 4 + 0.5f)),
                  static_cast<float>(static_cast<int>(y * baseY / 8 + 0.5f)));
}

void dialog_drawControl(HWND window, const Dialog& dialog, size_t i, ImVec2 origin) {
    const DialogControlResource& control = dialog_controlResource(dialog, i);
    const std::string& text = dialog.controls[i]->title;
    ImVec2 min = origin + dialog_pixels(control.x, control.y);
    ImVec2 max = min + dialog_pixels(control.cx, control.cy);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImU32 textColour = ImGui::GetColorU32(ImGuiCol_Text);
    if (dialog_isButton(control, BS_GROUPBOX)) {
        // The frame runs through the middle of the caption, as Windows draws it.
        float middle = min.y + ImGui::GetFontSize() / 2;
        draw->AddRect(ImVec2(min.x, middle), max, ImGui::GetColorU32(ImGuiCol_Border));
        ImVec2 textPos(min.x + dialog_pixels(4, 0).x, min.y);
        ImVec2 size = ImGui::CalcTextSize(text.c_str());
        draw->AddRectFilled(textPos - ImVec2(2, 0), textPos + size + ImVec2(2, 0),
                            ImGui::GetColorU32(ImGuiCol_WindowBg));
        draw->AddText(textPos, textColour, text.c_str());
        return;
    }
    if (SDL_strcasecmp(control.className, "BUTTON") == 0) {
        ImGui::SetCursorScreenPos(min);
        std::string label = text + "##" + std::to_string(i);
        if (ImGui::Button(label.c_str(), max - min)) {
            dialog_clickButton(window, control.id);
        }
        if (dialog_isButton(control, BS_DEFPUSHBUTTON)) {
            draw->AddRect(min - ImVec2(1, 1), max + ImVec2(1, 1), textColour);  // the default button
        }
        return;
    }
    // Static text wraps at the control's width; what does not fit is clipped.
    ImVec4 clip(min.x, min.y, max.x, max.y);
    draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), min, textColour, text.c_str(), nullptr,
                  max.x - min.x, &clip);
}

}  // namespace

void dialog_clickButton(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog_control(dialog, id)));
}

void dialog_clickClose(HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); }

bool dialog_ended(HWND dialog, INT_PTR* result) {
    Dialog* found = dialog_of(dialog);
    if (found && result) {
        *result = found->result;
    }
    return found && found->ended;
}

void dialog_draw(HWND host) {
    HWND window = host->openDialog;
    Dialog* dialog = dialog_of(window);
    if (!dialog || !window->visible) {
        return;
    }
    const DialogResource& resource = *dialog->resource;
    float captionHeight = ImGui::GetFrameHeight();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(dialog_pixels(resource.cx, resource.cy) + ImVec2(0, captionHeight));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool open = true;
    std::string title = window->title + "##dialog";
    ImGui::Begin(title.c_str(), &open,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());  // above the menu bar
    ImVec2 origin = ImGui::GetWindowPos() + ImVec2(0, captionHeight);
    for (size_t i = 0; i < dialog->controls.size(); ++i) {
        dialog_drawControl(window, *dialog, i, origin);
    }
    ImGui::End();
    ImGui::PopStyleVar();
    if (!open) {
        dialog_clickClose(window);
    }
}

// Enter presses the default button, Escape is Cancel.
bool dialog_handleKey(HWND window, UINT virtualKey) {
    Dialog* dialog = dialog_of(window);
    if (!dialog) {
        return false;
    }
    if (virtualKey == VK_RETURN) {
        dialog_command(window, dialog_defaultButton(*dialog));
        return true;
    }
    if (virtualKey == VK_ESCAPE) {
        dialog_command(window, IDCANCEL);
        return true;
    }
    return false;
}

void dialog_forget(HWND window) {
    Dialog* dialog = window->dialog;
    if (window_isAlive(dialog->host) && dialog->host->openDialog == window) {
        dialog->host->openDialog = dialog->previousDialog;
        dialog->host->invalid = true;
    }
    for (HWND control : dialog->controls) {
        DestroyWindow(control);
    }
    window->dialog = nullptr;
    delete dialog;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam) {
    HWND window = dialog_create(instance, templateName, owner, dialogProc);
    if (!window) {
        return -1;
    }
    Dialog* dialog = window->dialog;
    HWND focusControl = dialog->controls.empty() ? nullptr : dialog->controls.front();
    SendMessageA(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(focusControl), initParam);
    // The owner takes no input while the dialog is up.
    bool ownerWasEnabled = window_isAlive(owner) && IsWindowEnabled(owner);
    if (ownerWasEnabled) {
        EnableWindow(owner, FALSE);
    }
    MSG msg;
    while (window_isAlive(window) && !window->dialog->ended) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (!got) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the loop above must see it too
            break;
        }
        if (msg.hwnd == window && msg.message == WM_KEYDOWN &&
            dialog_handleKey(window, static_cast<UINT>(msg.wParam))) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (ownerWasEnabled && window_isAlive(owner)) {
        EnableWindow(owner, TRUE);
    }
    INT_PTR result = window_isAlive(window) && window->dialog ? window->dialog->result : -1;
    DestroyWindow(window);
    return result;
}

BOOL WINAPI EndDialog(HWND window, INT_PTR result) {
    Dialog* dialog = dialog_of(window);
    if (!dialog) {
        return FALSE;
    }
    dialog->ended = true;
    dialog->result = result;
    window->visible = false;  // hidden at once; destroyed when its loop ends
    if (window_isAlive(dialog->host)) {
        dialog->host->invalid = true;
    }
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) { return dialog_control(dialog, id); }

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = dialog_control(dialog, id);
    if (!control) {
        return FALSE;
    }
    control->title = text ? text : "";
    return TRUE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
    HWND control = dialog_control(dialog, id);
    return control ? static_cast<UINT>(GetWindowTextA(control, text, maxCount)) : 0;
}
