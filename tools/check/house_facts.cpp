#include "tools/check/house_facts.h"

#include "enemy/seen_hiding.h"
#include "interaction/door_turns.h"
#include "interaction/hiding_places.h"
#include "interaction/spawn_rows.h"

namespace plan {

using eh::Vec3;

const std::vector<SpawnRow>& spawnRows() {
    static const std::vector<SpawnRow> rows = [] {
        std::vector<SpawnRow> r;
        auto add = [&](const char* item, const auto& table) {
            int row = 0;
            for (Vec3 p : table) r.push_back({item, ++row, p});
        };
        add("kirka", kKirkaRows);
        add("salakood", kSalakoodRows);
        add("voti1", kVoti1Rows);
        return r;
    }();
    return rows;
}

const std::vector<HidingPoints>& hidingPlaces() {
    static const std::vector<HidingPoints> places = [] {
        std::vector<HidingPoints> r;
        // The box and the cabinet leave the player's yaw as the hold set it.
        for (const ::HidingPlace& p : kHidingPlaces)
            r.push_back({p.volume, p.held, p.exit, p.exitYaw.value_or(p.heldYaw)});
        return r;
    }();
    return places;
}

const std::vector<Placement>& doctorPlacements() {
    static const std::vector<Placement> placements = {
        {"laud1", kWaitingSpots[0]},
        {"laud2", kWaitingSpots[1]},
        {"laud3", kWaitingSpots[2]},
        {"laud4", kWaitingSpots[3]},
    };
    return placements;
}

const std::vector<Swing>& swings() {
    static const std::vector<Swing> all = [] {
        std::vector<Swing> r;
        for (const DoorTurn& t : kDoorTurns) r.push_back({t.leaf, t.hinge, t.degrees(), t.opens});
        return r;
    }();
    return all;
}

const std::vector<const char*>& markerNames() {
    static const std::vector<const char*> names = {"kelder",   "pogenemisuks",  "arstikabinet",
                                                   "Valisuks", "navmeshagent1", "animalgab",
                                                   "lopeb",    "kinnikoht"};
    return names;
}

}  // namespace plan
