// Opens a web address in the device's browser. Only https addresses are opened, and never through a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eh {

// An address is safe to hand to the browser: https, a host, and no blanks or control characters.
[[nodiscard]] bool isSafeWebAddress(std::string_view address);

class WebOpener {
  public:
    virtual ~WebOpener() = default;
    // Opens a safe address; refuses any other with one line on stderr.
    void open(std::string_view address);

  protected:
    virtual void launch(const std::string& address) = 0;
};

// Headless: remembers what it was asked to open.
class RecordingWebOpener : public WebOpener {
  public:
    const std::vector<std::string>& opened() const { return opened_; }

  protected:
    void launch(const std::string& address) override { opened_.push_back(address); }

  private:
    std::vector<std::string> opened_;
};

}  // namespace eh
