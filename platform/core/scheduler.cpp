#include "platform/core/scheduler.h"

#include <algorithm>

namespace eh {
namespace {

// Waits are float seconds added to a double clock; a due time this close counts as reached, so that
// wait(0.3f) after 18 frames of 1/60 s is not put off to a 19th frame by rounding.
constexpr double kDueTolerance = 1e-5;

}  // namespace

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().due = h.promise().scheduler->now() + static_cast<double>(seconds);
}

Scheduler::Scheduler(ErrorSink on_error) : on_error_(std::move(on_error)) {}

Scheduler::~Scheduler() {
    clear();
}

SequenceHandle Scheduler::start(Behaviour& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return {};
    h.promise().scheduler = this;
    entries_.push_back({h, &owner, next_id_++});
    std::uint64_t id = entries_.back().id;
    resume(entries_.size() - 1);
    if (running_ == 0) removeEnded();
    return {id};
}

void Scheduler::resumeDue() {
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.ended && e.handle.promise().due <= now_ + kDueTolerance) resume(i);
    }
    removeEnded();
}

void Scheduler::resume(std::size_t index) {
    std::uint64_t outer = running_;
    running_ = entries_[index].id;
    entries_[index].handle.resume();
    running_ = outer;
    // The vector may have grown while the step ran.
    Entry& e = entries_[index];
    if (e.handle.done()) {
        if (auto error = e.handle.promise().error) on_error_(*e.owner, error);
        e.ended = true;
    }
}

void Scheduler::stop(SequenceHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle.id) e.ended = true;
    if (running_ == 0) removeEnded();
}

void Scheduler::stopAll(const Behaviour& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) e.ended = true;
    if (running_ == 0) removeEnded();
}

void Scheduler::clear() {
    for (auto& e : entries_) e.handle.destroy();
    entries_.clear();
}

void Scheduler::removeEnded() {
    auto ended = [](const Entry& e) { return e.ended; };
    for (auto& e : entries_)
        if (e.ended) e.handle.destroy();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), ended), entries_.end());
}

}  // namespace eh
