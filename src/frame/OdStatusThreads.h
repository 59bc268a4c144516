#pragma once
#include <wx/datetime.h>
#include <wx/string.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Status-line text as the clock shows it: "2010-05-02[S] 09:05".
wxString OdClockText(const wxDateTime& when);

// The link from worker threads to the status line. Threads hand texts to it from any thread; it
// passes them to the user-interface thread while the window lives, and drops them once Detach() ran
// (the window is going away), so a thread that outlives its window never touches it.
class OdStatusSink {
public:
    using Writer = std::function<void(int field, const wxString& text)>;
    // `post` runs a function on the user-interface thread (e.g. the frame's CallAfter).
    OdStatusSink(std::function<void(std::function<void()>)> post, Writer write);
    void Write(int field, const wxString& text);
    // Runs `fn` on the user-interface thread while the window lives (the clock's tray request).
    void Post(std::function<void()> fn);
    void Detach();

private:
    std::mutex lock;
    bool attached = true;
    std::function<void(std::function<void()>)> post;
    Writer write;
};

// A short-lived detached thread: shows a text in field 0, sleeps for the duration, clears the field.
// Messages are not queued: a later one replaces the text, an earlier one's end clears it.
void OdStartStatusMessage(const std::shared_ptr<OdStatusSink>& sink, const wxString& text, int durationMs);

// The clock: writes OdClockText(now) into field 3 every period until stopped, then `onTick` runs too
// (the tray icon is reinstalled from there).
class OdThreadTime {
public:
    OdThreadTime(std::shared_ptr<OdStatusSink> sink, int periodMs, std::function<void()> onTick = {});
    ~OdThreadTime();
    void Start();
    // Asks the thread to end and waits for it; it wakes at once, not after its sleep.
    void Stop();
    bool IsRunning() const { return worker.joinable(); }

private:
    void Run();

    std::shared_ptr<OdStatusSink> sink;
    int periodMs;
    std::function<void()> onTick;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::thread worker;
};
