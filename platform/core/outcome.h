// What a step that can fail hands back: success, or why it failed in words for a person. Scene files that
// cannot be read and whatever stops a tool's run throw instead; everything else that can fail returns this.
#pragma once

#include <string>
#include <utility>

namespace eh {

class [[nodiscard]] Outcome {
  public:
    static Outcome ok() { return Outcome(); }
    static Outcome failed(std::string why) { return Outcome(std::move(why)); }

    explicit operator bool() const { return why_.empty(); }
    // Empty on success.
    const std::string& why() const { return why_; }

  private:
    Outcome() = default;
    explicit Outcome(std::string why) : why_(why.empty() ? "failed" : std::move(why)) {}
    std::string why_;
};

}  // namespace eh
