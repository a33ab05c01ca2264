// Timed sequences: coroutines of a behaviour that wait whole seconds of game time between their steps.
//
//   Sequence uks1lahtis() { co_await wait(1.8f); uks1lahti = 0; }
//   start(uks1lahtis());
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/coroutine.h"

namespace eh {

class Scheduler;

class Sequence {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        double due = 0.0;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence{Handle::from_promise(*this)}; }
        // Nothing runs until the scheduler starts it, so the scheduler is known at the first wait.
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the first frame whose clock has reached now + seconds.
inline Wait wait(float seconds) {
    return Wait{seconds};
}

// Names one started sequence; 0 is no sequence.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace eh
