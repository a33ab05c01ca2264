// The game's clips, made on a thread of their own from the moment the sound output opens, so the first frame
// does not wait for all of them. Asking for a clip that is not made yet waits for that one alone. A build
// without threads (the web's) makes them one at a time between frames instead, and a clip still missing
// when it is asked for there and then.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/clip.h"

namespace eh {

class ClipBank {
  public:
    enum class Making { kOnThread, kBetweenFrames };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr Making kThisBuild = Making::kBetweenFrames;
#else
    static constexpr Making kThisBuild = Making::kOnThread;
#endif

    explicit ClipBank(const ClipSet& clips, Making making = kThisBuild);
    ~ClipBank();
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    // Waits for the clip if it is still being made. A name the game has no sound for is made here.
    const Clip& get(std::string_view name);
    // The clip if it can be had without waiting, or nullptr.
    const Clip* ready(std::string_view name);
    // Made between frames: makes the next clip not made yet. False once every clip is made, and always when
    // a thread makes them.
    bool makeNext();

  private:
    void make(std::size_t i);
    const Clip* find(std::string_view name, bool wait);
    std::size_t indexOf(std::string_view name) const;

    const ClipSet& set_;
    std::mutex mutex_;
    std::condition_variable made_;
    std::vector<Clip> clips_;
    std::size_t count_ = 0;  // clips_[0, count_) are made; the thread makes them in order
    std::map<std::string, Clip, std::less<>> unknown_;
    std::atomic<bool> stop_{false};
    std::thread maker_;
};

}  // namespace eh
