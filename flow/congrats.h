// The tally screen: how many times the player has escaped, then back to the menu.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/text_label.h"

namespace eh {
class Store;
}

class congrats : public eh::Behaviour {
  public:
    eh::Ref<eh::TextLabel> pogenmistekst;
    // 1 once a message is up; keeps the generic message from being set again.
    int vale = 0;
    // Says so, under the count, while this escape could not be saved.
    eh::Ref<eh::TextLabel> salvestamata;

    void onStart() override;
    void onFrame() override;

  private:
    void warnIfUnsaved(const eh::Store& store);
    eh::Sequence avamenuu();
    eh::Sequence lolo();
};
