/*
 * Records the caught signals in a flag that the run polls at points where it can unwind. Mark sets
 * the flag, ThrowIfInterrupted turns it into an exception, and FinalInterrupt and DieOf serve the
 * end of the process. CatchInterrupts has to come first, since it installs Mark and opens the
 * descriptor that Mark puts in place of a registered stream.
 */
#include "interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace spring_host {

namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_stream_fd = -1;
volatile sig_atomic_t g_null_fd = -1;

void Mark(int signal) {
    // dup2 may change errno, and the interrupted code may be about to compare it with EINTR.
    const int saved_errno = errno;
    g_signal = signal;
    const int fd = g_stream_fd;
    if (fd >= 0 && g_null_fd >= 0) dup2(g_null_fd, fd);
    errno = saved_errno;
}

const char* NameOf(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

} // namespace

Interrupted::Interrupted(int signal)
    : std::runtime_error(std::string("interrupted by ") + NameOf(signal)) {}

void CatchInterrupts() {
    g_null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action{};
    action.sa_handler = Mark; // without SA_RESTART: a blocked open or poll returns EINTR
    sigemptyset(&action.sa_mask);
    for (int signal : kCaught) sigaddset(&action.sa_mask, signal);
    for (int signal : kCaught) {
        struct sigaction inherited{};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
    signal(SIGPIPE, SIG_IGN);
}

// The flag is not cleared, so later calls throw again and FinalInterrupt still finds the signal
// after the exception was caught.
void ThrowIfInterrupted() {
    if (g_signal != 0) throw Interrupted(g_signal);
}

int FinalInterrupt() {
    sigset_t caught{};
    sigemptyset(&caught);
    for (int signal : kCaught) sigaddset(&caught, signal);
    sigprocmask(SIG_BLOCK, &caught, nullptr);
    if (g_signal != 0) return g_signal;
    // A blocked signal stays pending even where the caller ignores it (SIGHUP under nohup).
    sigset_t pending{};
    sigpending(&pending);
    for (int signal : kCaught) {
        struct sigaction now{};
        if (sigismember(&pending, signal) && sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            return signal;
    }
    return 0;
}

void InterruptReadsOf(int fd) {
    // Registered before the flag is tested: a signal between the two steps finds the descriptor in
    // Mark, an earlier one is caught by the test.
    g_stream_fd = fd;
    // A signal that came before the registration left the descriptor as it was.
    if (g_signal != 0 && g_null_fd >= 0) dup2(g_null_fd, fd);
}

void StopInterruptingReads() { g_stream_fd = -1; }

void DieOf(int signal) {
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    // FinalInterrupt leaves the signal blocked, and raise would then only make it pending.
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

} // namespace spring_host
