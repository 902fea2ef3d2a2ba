// SIGINT, SIGTERM and SIGHUP end a run between two blocks rather than at once, so that
// the unfinished output is removed and the existing one stays as it was; the host then
// dies of the signal, as a shell expects of a program it stopped. SIGPIPE is ignored:
// the file is the product, and a reader of the status lines that goes away must not
// cost the render.
#pragma once

#include <stdexcept>

namespace spring_host {

class Interrupted : public std::runtime_error {
public:
    explicit Interrupted(int signal);
};

// From here on the three signals only mark the run as interrupted, except those the
// caller ignores (a shell's background job ignores SIGINT), which stay ignored.
void CatchInterrupts();

// Throws Interrupted when one of the signals has arrived.
void ThrowIfInterrupted();

// Blocks the three signals, so that none can slip in between this answer and the exit,
// and returns the one that has arrived or is pending, or 0.
int FinalInterrupt();

// While registered, a signal turns `fd` into an empty stream (it is replaced by
// /dev/null), so that a read blocked on it, or about to block, returns at once however
// often the reader retries. Unregister before closing `fd`.
void InterruptReadsOf(int fd);
void StopInterruptingReads();

// Puts the default action of `signal` back and raises it; returns only if it could not.
void DieOf(int signal);

} // namespace spring_host
