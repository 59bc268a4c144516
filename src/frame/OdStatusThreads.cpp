/*
 * Feeds the status line from background threads. A short message and the clock each run on a
 * thread of their own and hand text to the shared sink, which queues the real write through its
 * post function. Detach the sink before the window goes; later writes are then dropped. The clock
 * thread is stopped by a flag and a condition variable.
 */
#include "frame/OdStatusThreads.h"

#include "base/OdMessages.h"

#include <wx/log.h>

#include <chrono>
#include <system_error>

wxString OdClockText(const wxDateTime& when)
{
    wxString time = when.Format("%H:%M:%S");
    wxString weekday = wxDateTime::GetWeekDayName(when.GetWeekDay(), wxDateTime::Name_Full);
    // "09:05:07" loses its last three characters and becomes "09:05"; the weekday is cut to its
    // first letter.
    return when.Format("%Y-%m-%d") + "[" + weekday.Left(1) + "] " + time.Left(time.length() - 3);
}

OdStatusSink::OdStatusSink(std::function<void(std::function<void()>)> post, Writer write)
    : post(std::move(post)), write(std::move(write))
{
}

void OdStatusSink::Write(int field, const wxString& text)
{
    // Held while posting, so once Detach() returns no further call is queued. The post function
    // must only queue: calling back into the sink would deadlock.
    std::lock_guard<std::mutex> guard(lock);
    if (!attached)
        return;
    // The queued call belongs to the window's event handler and dies with it.
    Writer w = write;
    // A deep copy, so the threads do not share one string buffer.
    wxString copy = text.Clone();
    post([w, field, copy] { w(field, copy); });
}

void OdStatusSink::Post(std::function<void()> fn)
{
    std::lock_guard<std::mutex> guard(lock);
    if (attached)
        post(std::move(fn));
}

void OdStatusSink::Detach()
{
    std::lock_guard<std::mutex> guard(lock);
    attached = false;
}

void OdStartStatusMessage(const std::shared_ptr<OdStatusSink>& sink, const wxString& text, int durationMs)
{
    wxString copy = text.Clone();
    try {
        // The captured shared_ptr keeps the sink alive for this detached thread.
        std::thread([sink, copy, durationMs] {
            sink->Write(0, copy);
            std::this_thread::sleep_for(std::chrono::milliseconds(durationMs));
            sink->Write(0, OdMsg(1));
        }).detach();
    } catch (const std::system_error&) {
        wxLogError("Can't create thread!");
    }
}

OdThreadTime::OdThreadTime(std::shared_ptr<OdStatusSink> sink, int periodMs, std::function<void()> onTick)
    : sink(std::move(sink)), periodMs(periodMs), onTick(std::move(onTick))
{
}

OdThreadTime::~OdThreadTime() { Stop(); }

void OdThreadTime::Start()
{
    // Assigning to a thread that is still joinable would end the program, so a second Start() does
    // nothing.
    if (!worker.joinable())
        worker = std::thread([this] { Run(); });
}

void OdThreadTime::Stop()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // Set under the lock so the worker cannot miss the wake-up between its check and its wait.
        // Stop() must not be called from onTick, as the thread would join itself.
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
}

void OdThreadTime::Run()
{
    std::unique_lock<std::mutex> guard(lock);
    while (!stopping) {
        // Writing and ticking run unlocked, so Stop() can set the flag meanwhile.
        guard.unlock();
        sink->Write(3, OdClockText(wxDateTime::Now()));
        if (onTick)
            onTick();
        guard.lock();
        wake.wait_for(guard, std::chrono::milliseconds(periodMs), [this] { return stopping; });
    }
}
