#pragma once
// The game's objects that the career and free-mode scenes share, wired the
// same way in both: the drum, the bucket, the yard, the hints, the control
// switcher, the helicopter's containers and drop zones, and the small JSON
// builders the game objects are written with. Both scenes keep the same
// paths, so the test driver and the map find the objects in either.
#include <optional>
#include <string>
#include <vector>

#include "city.h"

namespace citygen {

inline const std::string kDrumTruck = "Vehicles/DrumTruck";
inline const std::string kBucketTruck = "Vehicles/BucketTruck";
inline const std::string kHeli = "Vehicles/Helicopter";
inline const std::string kDrum = "Jobs/Drum";
inline const std::string kBucket = "Jobs/Bucket";
inline const std::string kYard = "GarbageYard";

Json component(const std::string& type, Json fields);
// Fields of one component of a prefab instance; an empty path is its root.
Json fieldsOverride(const std::string& path, const std::string& type, Json fields);
Json binding(const std::string& target, const std::string& type, const std::string& method);
// A RectTransform anchored at one point of its parent.
Json rect(double ax, double ay, double x, double y, double w, double h);
// A text label that takes no touches.
Json label(const std::string& name, const std::string& text, int size, Json place);

// A sign shown while a job wants it (a load ready to be dumped), inactive.
Json sign(const std::string& name, const Vec3& at);
// Markers named 0, 1, ... facing along their lanes.
Json spots(const std::string& name, const std::vector<LaneSpot>& list);

// The drum and the bucket every job moves to its spawn points, inactive. The
// bucket's `Bucket` advances `slider` when one is given (the career's).
Json drum();
Json bucket(const std::optional<std::string>& slider);
// The hints the loading and tipping steps show: small panels over the HUD.
Json hints();
// The garbage yard, wired to both trucks.
Json garbageYard();
// `ChangeControls` over both trucks' HUDs and the helicopter's stick.
Json controls();
// A container for the helicopter to pick up, and a drop zone to leave it in.
Json heliContainer(const std::string& name, const Vec3& at);
Json dropZone(const std::string& name, const Vec3& at, bool active);
// The arrow chains from the yard's gate to the trucks' bays, and the pointer over the gate.
Json yardArrows();

}  // namespace citygen
