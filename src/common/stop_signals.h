#pragma once

namespace zorvex {

// While one lives, SIGTERM and SIGINT no longer end the process at once: they are only noted,
// so a long command can end its work as a stop does (whatever it finished is written) and then
// exit. The previous handlers come back when it ends. One at a time per process.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, 0 while none has.
    static int received();
};

} // namespace zorvex
