// The splash: its text travels away along -z while the chime plays, then the menu loads.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/text_label.h"

class pikso : public eh::Behaviour {
  public:
    eh::Ref<eh::TextLabel> piksos;
    eh::Ref<eh::AudioSource> pikssi;

    void onStart() override;
    void onFrame() override;

  private:
    eh::Sequence piksosi();
};
