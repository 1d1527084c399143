#pragma once
// The templates the road and traffic conveyor spawns: one road patch per road look (with its
// gem pick-ups and pick-up zone) and one template per traffic car, with the meshes and skies
// they use. Built once, on first use, and kept for the life of the process, so a template
// handed to a generator outlives every scene that spawns it.
#include <array>

#include "content/RoadMeshes.h"
#include "content/TrafficMeshes.h"
#include "platform/core/Template.h"
#include "platform/render/Render.h"

namespace scenes {

enum class RoadId { Highway, Desert, Forest, City };
inline constexpr int kRoadLooks = 4;

struct TrackLibrary {
    std::array<eng::Mesh, kRoadLooks> roadMeshes;
    std::array<eng::SkyMaterial, kRoadLooks> skies;
    std::array<eng::Template, kRoadLooks> roadPatches;
    std::array<eng::Mesh, content::kTrafficKinds> trafficMeshes;
    std::array<eng::Template, content::kTrafficKinds> traffic;
    eng::Mesh gem;
    eng::Mesh pad;

    const eng::Template& Patch(RoadId id) const { return roadPatches[static_cast<int>(id)]; }
    const eng::SkyMaterial& Sky(RoadId id) const { return skies[static_cast<int>(id)]; }
};

const TrackLibrary& Track();

}  // namespace scenes
