// The note: it shows the safe code in its text, every frame and on every day of the run.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/text_label.h"

class textmesh : public eh::Behaviour {
  public:
    eh::Ref<eh::TextLabel> texts;

    void onFrame() override;
};
