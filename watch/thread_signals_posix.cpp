#include "thread_signals.h"

#include <csignal>
#include <initializer_list>
#include <pthread.h>

namespace korvane::watch {

void blockTerminationSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals, signal);
    }
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

} // namespace korvane::watch
