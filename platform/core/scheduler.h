// Runs the timed sequences of the loaded scene in the order they were started.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/sequence.h"

namespace eh {

class Behaviour;

class Scheduler {
  public:
    // Reports a step that ended in an error; the sequence ends there.
    using ErrorSink = std::function<void(Behaviour& owner, std::exception_ptr error)>;

    explicit Scheduler(ErrorSink on_error);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    double now() const { return now_; }
    void setNow(double t) { now_ = t; }

    // Runs the sequence up to its first wait at once.
    SequenceHandle start(Behaviour& owner, Sequence sequence);
    // Resumes, in start order, every sequence whose wait has ended; those started meanwhile wait for
    // the next frame.
    void resumeDue();
    void stop(SequenceHandle handle);
    // Ends every sequence of the owner; one that is running finishes its step first.
    void stopAll(const Behaviour& owner);
    void clear();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Sequence::Handle handle;
        Behaviour* owner;
        std::uint64_t id;
        bool ended = false;
    };
    void resume(std::size_t index);
    void removeEnded();

    ErrorSink on_error_;
    std::vector<Entry> entries_;
    double now_ = 0.0;
    std::uint64_t next_id_ = 1;
    std::uint64_t running_ = 0;
};

}  // namespace eh
