// Descriptors 0, 1 and 2 as a program expects them. A launcher that starts a
// program with standard output or error closed (`quorvax >&- 2>&-`) leaves
// those numbers free, and the next file opened takes them: the X connection,
// say, which every message to stderr would then write into. Each of them
// that is closed is opened on /dev/null instead, before anything else opens a
// file. Where /dev/null cannot be opened nothing better can be done, and the
// program goes on as it was started.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

inline void platform_openClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number is this one, since those below it are open.
        int opened = open("/dev/null", O_RDWR);
        if (opened < 0) {
            return;
        }
        if (opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}
