// Modal dialogs built from their templates and drawn by the overlay over the
// owner's frame, placed as the template asks, in dialog units from the top-left
// of the owner's client area unless it says otherwise (ui/dialog_view.cpp). The modal
// loop keeps dispatching every other message, so the owner goes on ticking
// and painting behind it.
#include "win32/win32_rules.h"

#include <strings.h>

#include <algorithm>

namespace {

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
    INT_PTR handled =
        dialog && dialog->proc ? dialog->proc(window, message, wParam, lParam) : FALSE;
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

Dialog* dialog_of(HWND window) { return window_isAlive(window) ? window->dialog : nullptr; }

bool dialog_isButton(const DialogControlResource& control, DWORD type) {
    return strcasecmp(control.className, "BUTTON") == 0 && (control.style & BS_TYPEMASK) == type;
}

HWND dialog_create(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    const DialogResource* resource = module_findDialog(instance, templateName);
    HWND host = owner;
    while (window_isAlive(host) && !host->native) {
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

void dialog_clickButton(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog_control(dialog, id)));
}

void dialog_clickClose(HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); }

namespace {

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

}  // namespace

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
