#pragma once
// Road patches: asphalt with lane markings, shoulders, open ground and roadside scenery, one
// patch long along z and centred on its origin, as one flat-shaded mesh per road look.
#include "platform/core/Math.h"
#include "platform/render/Render.h"

namespace content {

enum class Roadside { Meadow, Desert, Forest, City };

struct RoadLook {
    const char* name;
    eng::Color asphalt;
    eng::Color asphaltWorn;  // the middle lane, polished by traffic
    eng::Color laneMark;
    eng::Color edgeMark;
    eng::Color shoulder;
    eng::Color groundNear;
    eng::Color groundFar;
    Roadside roadside;
    // Scenery colours: main (crowns, cacti, walls), second (trunks, rocks, roofs), accent (lamps,
    // reflectors, windows).
    eng::Color sceneryMain;
    eng::Color scenerySecond;
    eng::Color sceneryAccent;
    bool guardRails;
    bool streetLights;
};

// The cross-section of the road in x; see scenes/TrackSettings.h for the values a scene uses.
struct RoadShape {
    float length;             // along z; the patch spans -length/2 .. length/2
    float roadHalfWidth;      // asphalt
    float shoulderHalfWidth;  // shoulder outer edge
    float laneWidth;
};

void BuildRoadPatch(const RoadLook& look, const RoadShape& shape, eng::Mesh& out);

// The looks the run scenes choose from.
const RoadLook& DaytimeHighway();
const RoadLook& DuskDesert();
const RoadLook& AutumnForest();
const RoadLook& NightCity();

// A sky that goes with each look.
eng::SkyMaterial SkyFor(const RoadLook& look);

}  // namespace content
