// The About dialog: the strings the running OpenGL and GLU report about
// themselves, and the OpenGL errors pending when it opens.
#include "app/app.h"
#include "app/resources.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

const char* text(const GLubyte* string) { return reinterpret_cast<const char*>(string); }

void fillStrings(HWND dialog) {
    for (int k = 0; k < 4; ++k) {
        SetDlgItemTextA(dialog, IDC_GL_VENDOR + k, text(glGetString(GL_VENDOR + k)));
    }
    SetDlgItemTextA(dialog, IDC_GLU_VERSION, text(gluGetString(GLU_VERSION)));
    SetDlgItemTextA(dialog, IDC_GLU_EXTENSIONS, text(gluGetString(GLU_EXTENSIONS)));
}

// Reading the errors clears them. The GL_NO_ERROR text after the last real
// error marks the end of the list, unless all six lines hold errors.
void fillErrors(HWND dialog) {
    int line = 0;
    GLenum error;
    do {
        error = glGetError();
        SetDlgItemTextA(dialog, IDC_ERROR_FIRST + line, text(gluErrorString(error)));
        ++line;
    } while (line < ERROR_LINE_COUNT && error != GL_NO_ERROR);
}

}  // namespace

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        fillStrings(dialog);
        fillErrors(dialog);
        return TRUE;  // the focus goes to the first control that takes it, OK
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, 1);
        }
        return FALSE;  // Cancel and Escape leave the dialog open
    case WM_CLOSE:
        EndDialog(dialog, 1);
        return FALSE;
    default:
        return FALSE;
    }
}
