#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace shoal {

// How the shark skins and the map's creatures are drawn: which sprites of "Atlas/Actors" make a
// model and where each sits and turns. Read from data/skins.json and data/creatures.json (written
// by tools/actors/make_actors_atlas.py together with the atlas).
//
// Every place is in the model's own frame, in world units before the model's scale: x to the
// model's right, y forward (towards the head), the origin in the middle of its length. Seen from
// above with the head up, a sprite's top is forward.

// One sprite of a model.
struct SkinPart {
    std::string sprite;   // name in "Atlas/Actors"
    float2 size{0, 0};    // the quad's width and length
    float2 offset{0, 0};  // the quad's centre with the model straight
    float2 pivot{0, 0};   // the point it turns about: a tail segment's front joint, a fin's root, the jaw's hinge
    float length = 0;     // a tail segment's joint-to-joint length (its quad overlaps the neighbours)
};

// A skin's model. Drawn back to front: tail segments from the last, the body, then the jaw.
struct SkinArt {
    std::string id;
    SkinPart body;  // head and trunk, the mouth drawn open under the jaw
    SkinPart jaw;   // the snout that closes over the mouth; swung about jawPivot to bite
    float2 jawPivot{0, 0};
    float jawBiteDegrees = 0;    // how far the jaw opens in a full bite
    std::vector<SkinPart> tail;  // front to back; each turns about its pivot, chained to the one before
    std::string icon;            // 128 × 128 shop portrait, id + "_icon"
    float length = 0;            // snout to tail tip
    float width = 0;             // widest extent, fins included
    std::string companion;       // id of the model that swims along ("seal_baby"), or empty
};

// A roaming creature's model (and the submarine's). Fins are drawn under the body.
struct CreatureArt {
    std::string id;
    SkinPart body;
    std::vector<SkinPart> tail;  // as a skin's
    std::vector<SkinPart> fins;  // flippers or a propeller, each turning about its root
    float finSwingDegrees = 0;   // how far a fin sweeps each way (360: it spins)
    std::string icon;
    float length = 0;
    float width = 0;
};

// The skin catalogue, read on first use. A broken entry logs one "[skins]" line and is left out;
// a missing or unreadable file leaves only the built-in "shark".
class SkinCatalogue {
public:
    // nullptr for an id the catalogue does not have (the caller falls back and says so).
    static const SkinArt* Find(std::string_view id);
    // "shark": the file's entry, or a built-in one when the file has none.
    static const SkinArt& Fallback();
    // Every id in file order, companions ("seal_baby") included.
    static std::vector<std::string> Ids();
};

// The creature catalogue ("Stingray", "Turtle0", …, "Submarine"), read on first use; a broken
// entry logs one "[creatures]" line and is left out.
class CreatureCatalogue {
public:
    static const CreatureArt* Find(std::string_view id);
    static std::vector<std::string> Ids();
};

}  // namespace shoal
