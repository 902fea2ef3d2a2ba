/*
 * The handler does nothing but store the signal number; the run polls it at points where throwing
 * an exception and unwinding are allowed, which they are not inside a handler.
 */
#include "interrupt.h"

#include <signal.h>

#include <string>

namespace spring_host {

namespace {

// This type can be written by a handler without the interrupted code seeing a half-written value.
volatile sig_atomic_t g_signal = 0;

void Mark(int signal) { g_signal = signal; }

} // namespace

Interrupted::Interrupted(int signal)
    : std::runtime_error(std::string("interrupted by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM")),
      signal_(signal) {}

void CatchInterrupts() {
    struct sigaction action{};
    action.sa_handler = Mark;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) {
        // A signal the caller ignores (a shell's background job, say) stays ignored.
        struct sigaction inherited{};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void ThrowIfInterrupted() {
    // The mark is not cleared, so every later call throws again.
    if (g_signal != 0) throw Interrupted(g_signal);
}

} // namespace spring_host
