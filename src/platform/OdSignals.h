#pragma once
#include <functional>

// Signals that concern the whole process (a child ended, a request to end) are taken only by the
// user-interface thread. wxWidgets turns them into events through a wake-up pipe whose handler is
// not safe when two threads take such signals at the same moment, so every other thread, whoever
// starts it, begins with them blocked. Call once from main, on the user-interface thread, before
// any other thread exists.
void OdTakeProcessSignalsOnThisThread();

// The process signals a thread other than the user-interface thread must never take.
bool OdIsProcessSignalBlockedHere(int signal);

// Runs `onRequest` in the event loop when the process is asked to end (SIGTERM, SIGHUP, SIGINT:
// log-off, shutdown, kill, a closed terminal). An empty function restores the default ending.
void OdOnEndRequest(std::function<void(int signal)> onRequest);
