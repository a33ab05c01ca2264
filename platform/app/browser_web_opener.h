// Opens web addresses in a new tab of the browser the game runs in.
#pragma once

#include <string>

#include "platform/core/web_address.h"

namespace eh {

class BrowserWebOpener : public WebOpener {
  protected:
    void launch(const std::string& address) override;
};

}  // namespace eh
