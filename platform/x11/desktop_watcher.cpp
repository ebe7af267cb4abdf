// The watcher: a small process of its own, started when the display mode is
// first switched, that gives the desktop its mode back should the game end
// without doing it (SIGKILL, the out-of-memory killer, a handler that could
// not run, a lost connection). It is told the desktop's setting each time the
// game takes its mode, and "released" each time it lets it go, through a
// socket whose other end only the game holds, and blocks reading it: the
// read ends when the game's process does, however it ends, and costs nothing
// meanwhile.
//
// It is a program of its own, exec'd rather than forked: the game has
// OpenGL's and SDL's threads by then, and a forked child of a threaded
// process may only make async-signal-safe calls, which Xlib's are not. The
// program lies next to the game in the build folder, and in libexec/quorvax/
// beside the installed games/ folder.
#include "interfaces/upcalls.h"
#include "interfaces/x11_backend.h"
#include "x11/screen_setting.h"
#include "x11/x11_state.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr const char* WATCHER_NAME = "quorvax-desktop-watcher";
constexpr const char* INSTALLED_BESIDE = "../libexec/quorvax/";

std::string desktopWatcher_find() {
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return "";
    }
    self[length] = '\0';
    std::string folder(self);
    folder.erase(folder.rfind('/') + 1);
    for (const std::string& candidate :
         {folder + WATCHER_NAME, folder + INSTALLED_BESIDE + WATCHER_NAME}) {
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

bool desktopWatcher_spawn(const std::string& path, int* gameEnd) {
    int ends[2];
    // Close-on-exec: no other program the game may start holds the game's
    // end open after the game is gone.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return false;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[1], STDIN_FILENO);
    // Of the game's descriptors (its X connection among them) it keeps only
    // stdin, stdout and stderr.
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // In a process group of its own, the terminal's Ctrl+C that ends the game
    // does not end its watcher too; every signal at its default, none blocked.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* arguments[] = {const_cast<char*>(WATCHER_NAME), nullptr};
    pid_t pid = 0;
    int failed = posix_spawn(&pid, path.c_str(), &files, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    close(ends[1]);
    if (failed) {
        close(ends[0]);
        errno = failed;
        return false;
    }
    *gameEnd = ends[0];
    return true;
}

// The game's end of the socket stays open until the process ends (or the
// tests' reset lets the watcher go).
WatcherState& desktopWatcher_state() { return x11State().watcher; }

// Not a pipe: a watcher already gone must not end the game with SIGPIPE.
bool desktopWatcher_send(const std::string& message) {
    size_t sent = 0;
    while (desktopWatcher_state().gameEnd >= 0 && sent < message.size()) {
        ssize_t n = send(desktopWatcher_state().gameEnd, message.data() + sent,
                         message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            close(desktopWatcher_state().gameEnd);
            desktopWatcher_state().gameEnd = -1;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return desktopWatcher_state().gameEnd >= 0;
}

bool desktopWatcher_start(const char* displayName) {
    desktopWatcher_state().tried = true;
    std::string path = desktopWatcher_find();
    if (path.empty()) {
        module_reportFailure(
            "%s not found beside the program: a killed game would leave the "
            "desktop in the game's display mode",
            WATCHER_NAME);
        return false;
    }
    if (!desktopWatcher_spawn(path, &desktopWatcher_state().gameEnd)) {
        module_reportFailure("cannot start %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return desktopWatcher_send(std::string("display ") + displayName + "\n");
}

}  // namespace

void desktopWatcher_tell(const char* displayName, const std::string& text) {
    if (!desktopWatcher_state().tried && !desktopWatcher_start(displayName)) {
        return;
    }
    desktopWatcher_send(text);
}

void desktopWatcher_tellIfStarted(const char* text) {
    if (desktopWatcher_state().gameEnd >= 0) {
        desktopWatcher_send(text);
    }
}
