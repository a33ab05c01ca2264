// The agents' bookkeeping, the same for every back end of the navigation.
#include <algorithm>

#include "platform/nav/nav_agent.h"
#include "platform/nav/navigation.h"

namespace eh {

void Navigation::addAgent(NavAgent& agent) {
    if (agent.navigation_ == this) return;
    // An agent belongs to one navigation at a time, so the old one gives up its crowd slot and
    // list entry before this one takes over.
    if (agent.navigation_) agent.navigation_->removeAgent(agent);
    agent.navigation_ = this;
    agent.crowd_index_ = -1;
    agents().push_back(&agent);
    placeAgent(agent);
}

void Navigation::removeAgent(NavAgent& agent) {
    if (agent.navigation_ != this) return;
    unplaceAgent(agent);
    auto& list = agents();
    list.erase(std::remove(list.begin(), list.end(), &agent), list.end());
    agent.navigation_ = nullptr;
}

void Navigation::clear() {
    // Goes first because it reaches the agents' crowd indices through the list that is emptied
    // below.
    dropWalkMesh();
    for (auto* agent : agents()) agent->navigation_ = nullptr;
    agents().clear();
}

void Navigation::placeAgents() {
    for (auto* agent : agents()) placeAgent(*agent);
}

}  // namespace eh
