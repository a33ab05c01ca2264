// The day card before every day, or "Game Over" once the run is lost. Owns the day number.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/text_label.h"

class surnudstseen : public eh::Behaviour {
  public:
    // The day of the current run: 1 to 3 are played, 4 or more means the run is lost.
    static inline int mitmespaev = 1;

    eh::Ref<eh::TextLabel> paevatext;

    void onFrame() override;

  private:
    eh::Sequence mainscene();
    eh::Sequence uus();
    bool leaving_ = false;
};
