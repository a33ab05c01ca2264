#include "platform/audio/clip_bank.h"

#include <algorithm>

namespace eh {

ClipBank::ClipBank(const ClipSet& clips, Making making) : set_(clips), clips_(clips.names.size()) {
    if (making == Making::kOnThread)
        maker_ = std::thread([this] {
            for (std::size_t i = 0; i < clips_.size() && !stop_; ++i) make(i);
        });
}

// Asks the maker to stop and joins it; a clip half made is finished first.
ClipBank::~ClipBank() {
    stop_ = true;
    if (maker_.joinable()) maker_.join();
}

void ClipBank::make(std::size_t i) {
    Clip clip = set_.make(set_.names[i]);
    std::lock_guard lock(mutex_);
    clips_[i] = std::move(clip);
    count_ = i + 1;
    made_.notify_all();
}

bool ClipBank::makeNext() {
    // Without the thread nothing else touches count_.
    if (maker_.joinable() || count_ == clips_.size()) return false;
    make(count_);
    return true;
}

std::size_t ClipBank::indexOf(std::string_view name) const {
    return static_cast<std::size_t>(std::find(set_.names.begin(), set_.names.end(), name) -
                                    set_.names.begin());
}

const Clip& ClipBank::get(std::string_view name) {
    return *find(name, true);
}

const Clip* ClipBank::ready(std::string_view name) {
    return find(name, false);
}

const Clip* ClipBank::find(std::string_view name, bool wait) {
    std::size_t i = indexOf(name);
    // Made between frames: a clip asked for before its turn is made now, and those before it.
    if (wait && i < clips_.size() && !maker_.joinable())
        while (count_ <= i && makeNext()) {
        }
    std::unique_lock lock(mutex_);
    if (i == clips_.size()) {
        auto it = unknown_.find(name);
        if (it == unknown_.end()) it = unknown_.emplace(name, set_.make(name)).first;
        return &it->second;
    }
    if (wait) made_.wait(lock, [&] { return count_ > i; });
    return count_ > i ? &clips_[i] : nullptr;
}

}  // namespace eh
