// Opens web addresses in the device's browser through SDL, which asks the system directly and never a shell.
#pragma once

#include <string>

#include "platform/core/web_address.h"

namespace eh {

class SdlWebOpener : public WebOpener {
  protected:
    void launch(const std::string& address) override;
};

}  // namespace eh
