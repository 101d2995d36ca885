/* Starts a program and times it from outside: from just before the start
 * until the X server reports its window with the given title mapped. Then
 * lets it draw, ends it, and reports its peak resident memory.
 *
 * Usage: startup-clock TITLE SETTLE_MS PROGRAM [ARGS...]
 * Prints: <milliseconds to map> <peak resident KiB>
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

/* The window's UTF-8 title, as _NET_WM_NAME holds it; NULL if it has none. */
static char* window_title(Display* display, Window window) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) != Success ||
        !data)
        return NULL;
    return (char*)data;
}

static int has_title(Display* display, Window window, const char* title) {
    char* found = window_title(display, window);
    int same = found && strcmp(found, title) == 0;
    if (found) XFree(found);
    return same;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: startup-clock TITLE SETTLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* title = argv[1];
    const int settle = atoi(argv[2]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "startup-clock: cannot open the display\n");
        return 1;
    }
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    double mapped = -1;
    while (mapped < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && has_title(display, event.xmap.window, title))
            mapped = now_ms() - start;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "startup-clock: the program ended before its window showed\n");
            return 1;
        }
    }
    usleep((useconds_t)settle * 1000);
    kill(child, SIGTERM);
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    printf("%.1f %ld\n", mapped, usage.ru_maxrss);
    XCloseDisplay(display);
    return 0;
}
