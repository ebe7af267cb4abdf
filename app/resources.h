// Resource and command identifiers of the menu, the About dialog and the icon.
#pragma once

constexpr int MENU_MAIN = 101;
constexpr int DIALOG_ABOUT = 102;
constexpr int ICON_MAIN = 103;

constexpr int CMD_EXIT = 40001;
constexpr int CMD_ABOUT = 40002;
constexpr int CMD_CULL_BACK = 40006;
constexpr int CMD_Z_BUFFER = 40007;
constexpr int CMD_OUTLINE_BACK = 40008;
constexpr int CMD_FAR_VIEW = 40009;
constexpr int CMD_CLOSE_VIEW = 40010;
constexpr int CMD_VIEW_3D = 40011;

// Controls of the About dialog
constexpr int IDC_GL_VENDOR = 1000;
constexpr int IDC_GL_RENDERER = 1001;
constexpr int IDC_GL_VERSION = 1002;
constexpr int IDC_GL_EXTENSIONS = 1003;
constexpr int IDC_GLU_VERSION = 1005;
constexpr int IDC_GLU_EXTENSIONS = 1006;
constexpr int IDC_ERROR_FIRST = 1007;  // 1007 to 1012: two columns of three
constexpr int ERROR_LINE_COUNT = 6;
