#include "platform/report/LayoutThread.h"

namespace report {

std::shared_ptr<LayoutThread> LayoutThread::start(std::function<void()> work) {
    std::shared_ptr<LayoutThread> t(new LayoutThread);
    t->thread_ = std::thread([hold = t->hold_, work = std::move(work)]() mutable {
        work();
        work = nullptr; // what the work held goes now, on this thread
        std::unique_lock<std::mutex> wait(hold->lock);
        hold->released.wait(wait, [&] { return hold->release; });
    });
    return t;
}

LayoutThread::~LayoutThread() {
    {
        std::lock_guard<std::mutex> hold(hold_->lock);
        hold_->release = true;
    }
    hold_->released.notify_all();
    // The last holder may be the work itself (a document nobody waits for any more): the thread then
    // ends on its own once the work returns.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else if (thread_.joinable())
        thread_.join();
}

} // namespace report
