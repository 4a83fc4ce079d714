/* Preloaded into nginx by a content-server test: the first wait for events that a signal interrupts
 * is resumed as if the signal had come just before the wait. That is how nginx's single-process loop
 * misses a signal which lands after it checked its flags and before it waits again. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <sys/epoll.h>

static int missed;

int epoll_wait(int epfd, struct epoll_event* events, int maxevents, int timeout) {
    static int (*real)(int, struct epoll_event*, int, int);
    if (!real)
        real = (int (*)(int, struct epoll_event*, int, int))dlsym(RTLD_NEXT, "epoll_wait");
    for (;;) {
        const int n = real(epfd, events, maxevents, timeout);
        if (n < 0 && errno == EINTR && !missed) {
            missed = 1;
            continue;
        }
        return n;
    }
}
