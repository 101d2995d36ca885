#include "qt/linux/ResourceLimits.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace forms::detail {

namespace {

// Measured: the program starts and answers with 20 files open (the
// display, the event loop's wake-ups, the fonts as they are read), and
// needs more with a session bus, the accessibility bus and the dialogs.
constexpr rlim_t kFilesNeeded = 64;
// Raised no further than the usual soft limit: more would break the
// libraries that still watch files by select().
constexpr rlim_t kFilesWanted = 1024;
// Measured: fontconfig's parsing of its configuration overflows a 64 KB
// stack; the whole run, the dialogs too, is done within 100 KB.
constexpr rlim_t kStackNeeded = 256 * 1024;
// The usual soft limit, and the stack each thread gets from it.
constexpr rlim_t kStackWanted = 8 * 1024 * 1024;
// Measured: with one malloc arena and small thread stacks the program
// maps some 110 MB at its largest, some 80 MB of it (the libraries and
// their data) by the time this is asked: twice the rest is asked for.
constexpr std::size_t kAddressSpaceRoom = 64u * 1024 * 1024;
// A thread's stack under an address-space limit: Qt's helper threads (the
// display's reader, the buses, the painting) run shallow code.
constexpr std::size_t kThreadStackUnderLimit = 1024 * 1024;

bool addressSpaceLimited = false;

[[noreturn]] void End(const std::string& program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// In kilobytes where `unit` is 1024, as ulimit counts them.
[[noreturn]] void Refuse(const std::string& program, const char* what, rlim_t limit, const char* option,
                         rlim_t needed, rlim_t unit) {
    const std::string kb = unit > 1 ? " KB" : "";
    End(program, std::string(what) + " is limited to " + std::to_string(limit / unit) + kb + " (ulimit " +
                     option + "); the program needs " + std::to_string(needed / unit) + kb);
}

// Raises the soft limit to `wanted`, or as near as the hard one lets it,
// when it is below `needed`; what the limit is afterwards.
rlim_t Raise(int resource, rlim_t needed, rlim_t wanted) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0) return RLIM_INFINITY;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(limit.rlim_max, wanted);
    if (::setrlimit(resource, &limit) != 0 && ::getrlimit(resource, &limit) != 0) return RLIM_INFINITY;
    return limit.rlim_cur;
}

bool AddressSpaceFree(std::size_t bytes) {
    void* trial = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (trial == MAP_FAILED) return false;
    ::munmap(trial, bytes);
    return true;
}

}  // namespace

void MeetResourceLimits(const std::string& program) {
    // Without files to spare GLib aborts making its event loop's wake-up.
    const rlim_t files = Raise(RLIMIT_NOFILE, kFilesNeeded, kFilesWanted);
    if (files < kFilesNeeded) Refuse(program, "the number of open files", files, "-n", kFilesNeeded, 1);

    // The main thread's stack grows under the limit as it is at the time,
    // so a soft limit raised now counts; threads take their stacks' size
    // from the limit as it was when the program started, so they are told.
    rlimit stackBefore{};
    ::getrlimit(RLIMIT_STACK, &stackBefore);
    const rlim_t stack = Raise(RLIMIT_STACK, kStackNeeded, kStackWanted);
    if (stack < kStackNeeded) Refuse(program, "the stack", stack, "-s", kStackNeeded, 1024);
    if (stack != stackBefore.rlim_cur) {
        pthread_attr_t attributes;
        if (::pthread_attr_init(&attributes) == 0) {
            ::pthread_attr_setstacksize(&attributes, std::min<rlim_t>(stack, kStackWanted));
            ::pthread_setattr_default_np(&attributes);
            ::pthread_attr_destroy(&attributes);
        }
    }

    // Address space: each thread's malloc arena reserves 64 MB of it and each
    // stack 8 MB, so that a dozen threads reserve more than the program
    // ever uses. Under a limit they share one arena and take small stacks.
    rlimit space{};
    if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return;
    if (space.rlim_cur < space.rlim_max) {
        space.rlim_cur = space.rlim_max;
        ::setrlimit(RLIMIT_AS, &space);
        ::getrlimit(RLIMIT_AS, &space);
        if (space.rlim_cur == RLIM_INFINITY) return;
    }
    addressSpaceLimited = true;
    ::mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) == 0) {
        ::pthread_attr_setstacksize(&attributes, kThreadStackUnderLimit);
        ::pthread_setattr_default_np(&attributes);
        ::pthread_attr_destroy(&attributes);
    }
    if (!AddressSpaceFree(kAddressSpaceRoom))
        End(program, "the address space is limited to " + std::to_string(space.rlim_cur / 1024) +
                         " KB (ulimit -v), too little for the program to start in");
}

void StartPaintHelpers(const std::string& program) {
    if (!addressSpaceLimited) return;
    // Qt's painting splits a large fill among the threads of its global pool
    // and waits for every piece; a thread the limit did not let start would
    // never do its piece. They are all started here, each holding its
    // thread until all have come, and kept: a thread that retired would
    // have to be started again later, when the limit may refuse it.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int wanted = pool->maxThreadCount();
    // Outlive this call: the last threads may still be leaving them.
    static QSemaphore arrived, released;
    for (int i = 0; i < wanted; ++i)
        pool->start([] {
            arrived.release();
            released.acquire();
        });
    // A thread that cannot start says so at once (and the program ends in
    // one line there); those that did start arrive within moments.
    const bool all = arrived.tryAcquire(wanted, 10000);
    released.release(wanted);
    if (!all) End(program, "the threads it paints with did not start");
}

}  // namespace forms::detail
