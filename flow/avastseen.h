// The main menu: "START", then "PLAY", then a new game; and the link to the store page.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

class avastseen : public eh::Behaviour {
  public:
    eh::Ref<eh::Button> mangu;
    eh::Ref<eh::Button> vimbra;
    // The store page of our other game, from the scene data.
    std::string storepage;

    void onStart() override;
    void mangutahab();
    void lol();

  private:
    eh::Sequence muudateksti();
    void lolo();
};
