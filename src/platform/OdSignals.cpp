#include "platform/OdSignals.h"

#include <wx/app.h>

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

namespace {

const int processSignals[] = {SIGCHLD, SIGTERM, SIGHUP, SIGINT};
const int endSignals[] = {SIGTERM, SIGHUP, SIGINT};

sigset_t ProcessSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : processSignals)
        sigaddset(&set, s);
    return set;
}

std::function<void(int)>& EndRequestHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

void RunEndRequest(int signal)
{
    if (EndRequestHandler())
        EndRequestHandler()(signal);
}

}  // namespace

using ThreadStart = void* (*)(void*);
using ThreadCreate = int (*)(pthread_t*, const pthread_attr_t*, ThreadStart, void*);

// The sanitizer runtime wraps thread creation itself; when it is linked in, creation goes through it.
extern "C" int __interceptor_pthread_create(pthread_t*, const pthread_attr_t*, ThreadStart, void*)
    __attribute__((weak));

// Every thread of the process, also those that GLib, dconf or the C++ library start, is created
// here: the new thread inherits a mask that blocks the process signals, the creator's mask is kept.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, ThreadStart start, void* arg)
{
    static ThreadCreate next = __interceptor_pthread_create
                                   ? &__interceptor_pthread_create
                                   : reinterpret_cast<ThreadCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    sigset_t blocked = ProcessSignalSet(), previous;
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    int result = next(thread, attr, start, arg);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return result;
}

void OdTakeProcessSignalsOnThisThread()
{
    sigset_t set = ProcessSignalSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool OdIsProcessSignalBlockedHere(int signal)
{
    sigset_t current;
    pthread_sigmask(SIG_BLOCK, nullptr, &current);
    return sigismember(&current, signal) == 1;
}

void OdOnEndRequest(std::function<void(int signal)> onRequest)
{
    EndRequestHandler() = std::move(onRequest);
    for (int s : endSignals)
        wxTheApp->SetSignalHandler(s, EndRequestHandler() ? RunEndRequest : SIG_DFL);
}
