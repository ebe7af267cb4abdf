// quorvax_key_flood: what a thread's queue does with a 10 ms timer while keys
// arrive faster than the thread takes them. A window with the game's timer
// (SetTimer of 1 ms, raised to the system's minimum) and the game's polling
// loop counts its WM_TIMERs and WM_KEYDOWNs for two seconds quiet, then two
// seconds while a second thread sends key presses through SendInput as fast
// as it can; or, given "outside", eight seconds one by one while keys come
// from outside the process. Built for Windows only, and run under Wine as
// the witness of Windows' own queue (tools/scripts/key_flood.sh).
#include <windows.h>

#include <cstdio>

namespace {

volatile LONG flooding = 0;
volatile LONG keysSent = 0;

DWORD WINAPI flood(LPVOID) {
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_KEYBOARD;
    press[0].ki.wVk = press[1].ki.wVk = 'Q';
    press[1].ki.dwFlags = KEYEVENTF_KEYUP;
    while (flooding) {
        SendInput(2, press, sizeof(INPUT));
        InterlockedIncrement(&keysSent);
    }
    return 0;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

struct Counts {
    int timers = 0, keys = 0;
};

// The game's loop: PeekMessage with PM_REMOVE until the queue is empty,
// each message dispatched.
Counts pump(DWORD milliseconds) {
    Counts counts;
    DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER) {
                ++counts.timers;
            } else if (msg.message == WM_KEYDOWN) {
                ++counts.keys;
            }
            DispatchMessageA(&msg);
            if (GetTickCount() - start >= milliseconds) {
                break;
            }
        }
    }
    return counts;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // "outside": the keys come from outside the process (xdotool, as a
    // player's keyboard would), and each second is counted on its own.
    bool outside = commandLine && commandLine[0] == 'o';
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "KeyFlood";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "KeyFlood", "KeyFlood", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  320, 240, nullptr, nullptr, instance, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    SetTimer(window, 1, 1, nullptr);
    pump(500);  // settled: shown, focused, the timer running
    if (outside) {
        std::printf("ready\n");
        std::fflush(stdout);
        for (int second = 0; second < 8; ++second) {
            Counts counts = pump(1000);
            std::printf("second %d: %d timers, %d keys\n", second, counts.timers, counts.keys);
            std::fflush(stdout);
        }
        return 0;
    }
    Counts quiet = pump(2000);
    flooding = 1;
    HANDLE sender = CreateThread(nullptr, 0, flood, nullptr, 0, nullptr);
    Counts flooded = pump(2000);
    flooding = 0;
    WaitForSingleObject(sender, INFINITE);
    std::printf("quiet: %d timers, %d keys in 2 s\n", quiet.timers, quiet.keys);
    std::printf("flood: %d timers, %d keys in 2 s (%ld presses sent)\n", flooded.timers,
                flooded.keys, static_cast<long>(keysSent));
    std::fflush(stdout);
    return 0;
}
