#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace report {

// A thread that lays a document out and then stays until the last holder lets it go. A text layout keeps
// the font engines of the thread that shaped it, and they end with that thread: a document laid out here
// holds its thread, so it can be drawn on any thread for as long as it lives.
class LayoutThread {
  public:
    // Runs the work on a new thread.
    static std::shared_ptr<LayoutThread> start(std::function<void()> work);
    ~LayoutThread();

    LayoutThread(const LayoutThread&) = delete;
    LayoutThread& operator=(const LayoutThread&) = delete;

  private:
    struct Hold {
        std::mutex lock;
        std::condition_variable released;
        bool release = false;
    };
    LayoutThread() = default;

    std::shared_ptr<Hold> hold_ = std::make_shared<Hold>();
    std::thread thread_;
};

} // namespace report
