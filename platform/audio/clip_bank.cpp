#include "platform/audio/clip_bank.h"

#include <algorithm>

namespace eh {

ClipBank::ClipBank(const ClipSet& clips) : set_(clips), clips_(clips.names.size()) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    makeAll();
#else
    maker_ = std::thread([this] { makeAll(); });
#endif
}

// Asks the maker to stop and joins it; a clip half made is finished first.
ClipBank::~ClipBank() {
    stop_ = true;
    if (maker_.joinable()) maker_.join();
}

void ClipBank::makeAll() {
    for (std::size_t i = 0; i < clips_.size() && !stop_; ++i) {
        Clip clip = set_.make(set_.names[i]);
        std::lock_guard lock(mutex_);
        clips_[i] = std::move(clip);
        count_ = i + 1;
        made_.notify_all();
    }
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
