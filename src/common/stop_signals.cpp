/*
 * The handler only stores the signal number in a lock-free atomic, which received() reads. The
 * constructor clears it and saves the previous actions in a file-level array, which the destructor
 * restores, so two live instances would overwrite each other's saved actions.
 */
#include "common/stop_signals.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace zorvex {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT};
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");
struct sigaction g_previous[std::size(Signals)];

extern "C" void noteStop(int signal)
{
    g_received.store(signal);
}

} // namespace

StopSignals::StopSignals()
{
    g_received.store(0);
    struct sigaction action = {};
    action.sa_handler = noteStop;
    // An empty mask blocks no extra signals while the handler runs, and sa_flags stay zero.
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &action, &g_previous[i]);
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &g_previous[i], nullptr);
}

int StopSignals::received()
{
    return g_received.load();
}

} // namespace zorvex
