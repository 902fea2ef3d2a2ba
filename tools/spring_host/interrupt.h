// SIGINT and SIGTERM end a run between two blocks rather than at once, so that the
// unfinished output is removed and the existing one stays as it was.
#pragma once

#include <stdexcept>

namespace spring_host {

class Interrupted : public std::runtime_error {
public:
    explicit Interrupted(int signal);
    int exit_code() const { return 128 + signal_; } // as a shell reports a death by the signal

private:
    int signal_;
};

// From here on the two signals only mark the run as interrupted.
void CatchInterrupts();

// Throws Interrupted when one of the signals has arrived.
void ThrowIfInterrupted();

} // namespace spring_host
