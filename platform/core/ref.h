// Configured references: fields of a script bound by name from the scene data. Using one that the scene
// left unset throws MissingReference, which the frame loop turns into a skipped step and one line on stderr.
#pragma once

#include <stdexcept>
#include <string>

namespace eh {

class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& field)
        : std::runtime_error("missing reference " + field), field_(field) {}
    const std::string& field() const { return field_; }

  private:
    std::string field_;
};

template <class T>
class Ref {
  public:
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }
    T& get() const {
        if (!target_) throw MissingReference(field_);
        return *target_;
    }
    T* pointer() const { return target_; }
    explicit operator bool() const { return target_ != nullptr; }

    // Called by the scene loader; `field` reads "class.field".
    void bind(T* target, std::string field) {
        target_ = target;
        field_ = std::move(field);
    }

  private:
    T* target_ = nullptr;
    std::string field_ = "(unnamed)";
};

}  // namespace eh
