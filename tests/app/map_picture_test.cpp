// The map picture: the canvas, what a scene's colliders and objects
// become, the frame, and a level's stops.
#include "app/map_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/bodies/box_collider.h"
#include "platform/bodies/capsule_collider.h"
#include "platform/bodies/rigidbody.h"
#include "platform/bodies/sphere_collider.h"
#include "platform/core/log.h"
#include "platform/runtime.h"
#include "platform/vehicles/car_controller.h"
#include "platform/vehicles/vehicle_controller.h"

namespace dc::map {
namespace {

// Checks the map picture from the bottom up. Raster tests count pixels of an exact colour after
// drawing on a white canvas. Scene tests build objects in code, hand the scene to an engine and
// inspect the areas, markers and bounds read back from it. The frame tests cover the step from
// world points to pixels, and the stop tests draw a whole map and probe it through the same frame
// that the layout yields. Throughout, a Vec2 in the world holds x and z, so its y is north.
constexpr Rgba kRed{255, 0, 0}, kWhite{255, 255, 255};

int count(const MapCanvas& r, Rgba c) {
  int n = 0;
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) n += r.at(x, y) == c;
  return n;
}

bool similar(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60; }

TEST(MapCanvas, FillsWholePixelsClipsAndKeepsSmallShapes) {
  MapCanvas r(16, 16, kWhite);
  const Vec2 rect[4] = {{2, 2}, {6, 2}, {6, 5}, {2, 5}};
  r.fillPolygon(rect, kRed);
  EXPECT_EQ(count(r, kRed), 12);  // edges on pixel edges: no blending
  EXPECT_EQ(count(r, kWhite), 256 - 12);
  EXPECT_EQ(r.at(2, 2), kRed);
  EXPECT_EQ(r.at(6, 2), kWhite);
  EXPECT_EQ(r.at(-1, 0), (Rgba{0, 0, 0, 0}));

  // A shape smaller than a pixel still shows as the pixel under it.
  MapCanvas tiny(16, 16, kWhite);
  const Vec2 speck[3] = {{9.6f, 9.6f}, {9.9f, 9.6f}, {9.7f, 9.9f}};
  tiny.fillPolygon(speck, kRed);
  EXPECT_EQ(count(tiny, kRed), 1);
  EXPECT_EQ(tiny.at(9, 9), kRed);

  // Far outside the picture: clipped, and a cover of everything fills it.
  MapCanvas huge(16, 16, kWhite);
  const Vec2 all[3] = {{-1e7f, -1e7f}, {1e7f, -1e7f}, {0, 1e7f}};
  huge.fillPolygon(all, kRed);
  huge.fillCircle(Vec2(-1e6f, 5), 3, kWhite);
  huge.line(Vec2(-50, -50), Vec2(-40, -40), 3, kWhite);
  EXPECT_EQ(count(huge, kRed), 256);
  // Coordinates far beyond any picture are clipped all the same; ones that
  // are not numbers draw nothing, and leave the picture drawable.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  MapCanvas far(16, 16, kWhite);
  const Vec2 halfPlane[3] = {{3e38f, -3e38f}, {-3e38f, 3e38f}, {3e38f, 3e38f}};  // x + y > 0, in effect
  far.fillPolygon(halfPlane, kRed);
  EXPECT_GT(count(far, kRed), 240);
  far.line(Vec2(-1e30f, 8), Vec2(1e30f, 8), 2, kWhite);  // a line across, from far off both ways
  EXPECT_EQ(far.at(12, 8), kWhite);
  EXPECT_EQ(far.at(12, 10), kRed);
  MapCanvas none(16, 16, kWhite);
  const Vec2 broken[3] = {{nan, 0}, {inf, 1}, {0, 5}};
  none.fillPolygon(broken, kRed);
  none.ring(Vec2(1e30f, nan), 1e30f, 5, kRed);
  none.fillCircle(Vec2(8, 8), inf, kRed);
  none.line(Vec2(nan, 0), Vec2(8, 8), 3, kRed);
  none.text(Vec2(1e30f, -1e30f), "far", 8, kRed);
  none.text(Vec2(4, 12), "nan", nan, kRed);
  EXPECT_EQ(count(none, kRed), 0);
  EXPECT_FALSE(none.encodePng().empty());
}

TEST(MapCanvas, TextInksGlyphsOfAnyByteInTheGamesFont) {
  MapCanvas r(64, 16, kWhite);
  r.text(Vec2(1, 13), "Ab\x01\xe9\n", 12, kInk);
  int inked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) inked += r.at(x, y) != kWhite;
  EXPECT_GT(inked, 30);
  EXPECT_FALSE(r.encodePng().empty()) << "bytes that are no text leave the picture drawable";
  EXPECT_GT(r.textWidth("100 m", 12), r.textWidth("10 m", 12));
  EXPECT_NEAR(r.textWidth("10 m", 24) / r.textWidth("10 m", 12), 2, 0.1);
  EXPECT_NEAR(r.capHeight(20), 20 * 0.73f, 1.5f);  // the font's capitals are 0.73 em
}

// An engine with one scene built in code, for reading back.
struct MapScene : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig::codeOnly());
  std::unique_ptr<Scene> scene = std::make_unique<Scene>("Map", 0);

  void TearDown() override {
    // The engine goes first, so that whatever its shutdown logs is cleared as well.
    engine.reset();
    Log::clear();
  }
  GameObject* obj(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject* g = scene->addRoot(std::make_unique<GameObject>(name));
    if (parent) g->setParent(parent, false);
    // Set after the parent, so `at` is relative to the parent when there is one.
    g->setLocalPosition(at);
    return g;
  }
  BoxCollider* box(GameObject* g, Vec3 size, bool trigger = false) {
    auto* b = g->addComponent<BoxCollider>();
    b->setSize(size);
    b->setIsTrigger(trigger);
    return b;
  }
  MapContents read() {
    engine->runScene(std::move(scene));
    return readScene(*engine->activeScene());
  }
};

struct Extent {
  Vec2 min, max;
};
// Starts from the first point rather than zero, so outlines lying wholly on one side of the origin
// come out right; an empty outline throws from at(0).
Extent extentOf(const std::vector<Vec2>& points) {
  Extent e{points.at(0), points.at(0)};
  for (const Vec2& p : points) {
    e.min = glm::min(e.min, p);
    e.max = glm::max(e.max, p);
  }
  return e;
}

TEST_F(MapScene, FootprintsFollowTheWorldTransform) {
  GameObject* parent = obj("Parent", Vec3(10, 0, 5));
  GameObject* turned = obj("Turned", Vec3(0), parent);
  turned->setLocalEulerAngles(Vec3(0, 90, 0));
  turned->setLocalScale(Vec3(2, 1, 1));
  BoxCollider* b = box(turned, Vec3(4, 1, 2));
  b->setCenter(Vec3(1, 0, 0));
  GameObject* ball = obj("Ball", Vec3(-20, 3, 0));
  ball->setLocalScale(Vec3(1, 3, 1));
  ball->addComponent<SphereCollider>()->setRadius(1);
  GameObject* pill = obj("Pill", Vec3(0, 1, -30));
  auto* capsule = pill->addComponent<CapsuleCollider>();
  capsule->setDirection(0);
  capsule->setHeight(6);
  capsule->setRadius(1);
  // Run directly instead of through read(), because the test needs the colliders themselves;
  // moving the owning pointer leaves the objects where they are.
  engine->runScene(std::move(scene));

  // In the expected extents y is world z. For the box, x is 10 + [-1, 1] = [9, 11] and z is 5 -
  // [-2, 6] = [-1, 7]. The ball's radius takes the largest scale, 3, even though that is the
  // vertical one, giving -20 ± 3. The pill lies along x, its height of 6 including the round ends,
  // so it reaches ± 3 in x and ± 1 in z.
  struct Case {
    const Collider* collider;
    Extent expected;
  } cases[] = {
      // Local x in [-2, 6] (scaled by 2) and z in [-1, 1], turned a quarter
      // clockwise seen from above (x <- z, z <- -x), then moved.
      {b, {{9, -1}, {11, 7}}},
      {ball->getComponent<SphereCollider>(), {{-23, -3}, {-17, 3}}},
      {capsule, {{-3, -31}, {3, -29}}},
  };
  // The tolerance is tight enough that a rounded outline must have points at its true extremes.
  for (const Case& c : cases) {
    const Extent e = extentOf(footprint(*c.collider));
    EXPECT_NEAR(e.min.x, c.expected.min.x, 1e-3) << c.collider->gameObject().name();
    EXPECT_NEAR(e.min.y, c.expected.min.y, 1e-3) << c.collider->gameObject().name();
    EXPECT_NEAR(e.max.x, c.expected.max.x, 1e-3) << c.collider->gameObject().name();
    EXPECT_NEAR(e.max.y, c.expected.max.y, 1e-3) << c.collider->gameObject().name();
  }
}

TEST_F(MapScene, CollidersAreDrawnByTagNameAndHeightInDrawOrder) {
  // `y` is the centre, so a box's top is y + height / 2: 0 for Field, 0.2 for Kerb and 10 for
  // Shed, which is too tall to pass as ground. Tags win over shape and trigger, as River shows,
  // and the name alone makes Pavement3 pavement. No kind means that the collider is left out.
  struct Case {
    const char* name;
    const char* tag;
    float y, height;
    bool trigger, body, active;
    std::optional<Kind> kind;
  } cases[] = {
      {"Slab", "road", 0, 0.1f, false, false, true, Kind::Road},
      {"River", "Water", -1, 1, true, false, true, Kind::Water},
      {"Block", "buildings", 10, 20, false, false, true, Kind::Building},
      {"Closed", "buildings", 10, 20, false, false, false, Kind::Building},
      {"Bollard", "Hardle", 0.4f, 0.8f, false, false, true, Kind::Obstacle},
      {"Parked", "TrafficCar", 0.75f, 1.5f, false, false, true, Kind::TrafficCar},
      {"Sensor", "Untagged", 1, 2, true, false, true, Kind::Trigger},
      {"Field", "Untagged", -0.5f, 1, false, false, true, Kind::Ground},
      {"Kerb", "Untagged", 0.1f, 0.2f, false, false, true, Kind::Pavement},
      {"Pavement3", "Untagged", 5, 1, false, false, true, Kind::Pavement},
      {"Skids", "Untagged", 0.1f, 0.2f, false, true, true, std::nullopt},  // part of a body
      {"Shed", "Untagged", 5, 10, false, false, true, std::nullopt},
      {"Hull", "Player", 1, 2, false, true, true, std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Boxes 4 wide stand 100 apart, so the left edge, 100 * i - 2, tells which case an area came
    // from.
    GameObject* g = obj(c.name, Vec3(100.0f * i, c.y, 0));
    g->setTag(c.tag);
    g->setActive(c.active);
    if (c.body) g->addComponent<Rigidbody>()->setIsKinematic(true);
    box(g, Vec3(4, c.height, 4), c.trigger);
  }
  const MapContents m = read();

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const auto area = std::find_if(m.areas.begin(), m.areas.end(), [&](const Area& a) {
      return std::abs(extentOf(a.outline).min.x - (100.0f * i - 2)) < 1e-3f;
    });
    if (!c.kind) {
      // The message reads `area` when the check fails, and then it is a real element, not the end.
      EXPECT_EQ(area, m.areas.end()) << c.name << " is drawn as " << kindLabel(area->kind);
      continue;
    }
    ASSERT_NE(area, m.areas.end()) << c.name;
    EXPECT_EQ(area->kind, *c.kind) << c.name << " is drawn as " << kindLabel(area->kind);
    EXPECT_EQ(area->inactive, !c.active) << c.name;
  }
  // Areas are painted in list order, so later kinds cover earlier ones; the cases are listed out
  // of kind order to make the sorting matter.
  EXPECT_TRUE(
      std::is_sorted(m.areas.begin(), m.areas.end(), [](const Area& a, const Area& b) { return a.kind < b.kind; }));
  // The three undrawn cases stand at 1000 to 1200 and must not widen the bounds.
  EXPECT_FLOAT_EQ(m.bounds.min.x, -2);
  EXPECT_FLOAT_EQ(m.bounds.max.x, 100.0f * 9 + 2);  // the last drawn one, "Pavement3"
}

TEST_F(MapScene, MarkedObjectsGetOneMarkerEachFacingTheirWay) {
  GameObject* truck = obj("Truck", Vec3(30, 0, 40));
  truck->setLocalEulerAngles(Vec3(0, 90, 0));
  truck->addComponent<VehicleController>();
  // A second controller below a marked vehicle must not add another marker.
  obj("Cab", Vec3(0, 2, 0), truck)->addComponent<CarController>();  // the same vehicle
  GameObject* parked = obj("Parked", Vec3(-30, 0, 0));
  parked->addComponent<CarController>();
  parked->setActive(false);
  obj("Patch", Vec3(5, 0, -5))->setTag("dust");
  GameObject* yard = obj("GarbageYard", Vec3(250, 0, -250));
  // Renamed to match its parent, this nested object lies at z -290; the lowest bound of -250 below
  // shows that it is passed over.
  obj("Gate", Vec3(0, 0, -40), yard)->setName("GarbageYard");
  const MapContents m = read();

  // Asserted because the loop below indexes the markers by position.
  ASSERT_EQ(m.markers.size(), 4u);
  struct Expect {
    Kind kind;
    Vec2 at;
    bool inactive;
  } expected[] = {
      {Kind::Vehicle, {30, 40}, false},
      {Kind::Vehicle, {-30, 0}, true},
      {Kind::Patch, {5, -5}, false},
      {Kind::Yard, {250, -250}, false},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(m.markers[i].kind, expected[i].kind) << i;
    EXPECT_NEAR(m.markers[i].at.x, expected[i].at.x, 1e-4) << i;
    EXPECT_NEAR(m.markers[i].at.y, expected[i].at.y, 1e-4) << i;
    EXPECT_EQ(m.markers[i].inactive, expected[i].inactive) << i;
  }
  // An unturned object faces +z, north; a yaw of 90 degrees brings that to +x.
  EXPECT_NEAR(m.markers[0].heading.x, 1, 1e-4);  // turned to face east
  EXPECT_NEAR(m.markers[0].heading.y, 0, 1e-4);
  EXPECT_FLOAT_EQ(m.bounds.max.x, 250);
  EXPECT_FLOAT_EQ(m.bounds.min.y, -250);
}

TEST(MapFrame, IsASquareNorthUpWithTheExtentInside) {
  Bounds b;
  b.add(Vec2(0, 0));
  b.add(Vec2(100, 50));
  const MapFrame f = MapFrame::fit(b, 200);
  const Vec2 sw = f.toPixel(Vec2(0, 0)), ne = f.toPixel(Vec2(100, 50)), mid = f.toPixel(Vec2(50, 25));
  EXPECT_LT(sw.x, ne.x);  // east is right
  EXPECT_GT(sw.y, ne.y);  // north is up
  // The middle of the extent, (50, 25), lands on the middle of the 200-pixel picture.
  EXPECT_NEAR(mid.x, 100, 1e-3);
  EXPECT_NEAR(mid.y, 100, 1e-3);
  // The wider side fills the picture but for the margin; metres are square.
  EXPECT_GT(sw.x, 2);
  EXPECT_LT(ne.x, 198);
  EXPECT_GT(ne.x - sw.x, 170);
  // The extent is 50 high and 100 wide, so with one scale for both axes its pixel height is half
  // its width.
  EXPECT_NEAR(sw.y - ne.y, (ne.x - sw.x) / 2, 1e-3);

  // Framed in the left part of the picture only.
  const MapFrame left = MapFrame::fit(b, 200, 150);
  // The width of 150 moves the centre to 75 across, while the height still uses the full 200.
  EXPECT_NEAR(left.toPixel(Vec2(50, 25)).x, 75, 1e-3);
  EXPECT_NEAR(left.toPixel(Vec2(50, 25)).y, 100, 1e-3);
  EXPECT_LT(left.toPixel(Vec2(100, 50)).x, 150);

  const MapFrame point = MapFrame::fit(Bounds{}, 64);  // nothing: still a frame
  // Turning a point into a pixel divides by this scale, so an extent without size must not make it
  // zero.
  EXPECT_GT(point.metresPerPixel, 0);
  EXPECT_NEAR(point.toPixel(Vec2(0, 0)).x, 32, 1e-3);
}

// Ground spanning the scene and the walls along its rim are not framed on;
// with nothing else, the scene is framed whole.
TEST(MapFrame, IsFramedOnWhatStandsOnTheGround) {
  const auto square = [](float x0, float z0, float x1, float z1) {
    return std::vector<Vec2>{{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
  };
  MapContents c;
  const auto add = [&](Kind k, std::vector<Vec2> outline) {
    for (const Vec2& p : outline) c.bounds.add(p);
    c.areas.push_back({k, false, std::move(outline)});
  };
  add(Kind::Road, square(-1500, -1500, 1500, 1500));     // a slab, tagged road
  add(Kind::Obstacle, square(-1500, 1496, 1500, 1500));  // the north wall
  add(Kind::Obstacle, square(1496, -1500, 1500, 1500));  // the east wall
  const Bounds whole = standingBounds(c);
  EXPECT_FLOAT_EQ(whole.min.x, -1500);
  EXPECT_FLOAT_EQ(whole.max.y, 1500);

  add(Kind::Building, square(-40, -20, 10, 30));
  add(Kind::Road, square(-1500, -5, 1500, 5));  // a road across the slab is framed
  c.markers.push_back({Kind::Vehicle, false, Vec2(60, -90)});
  const Bounds b = standingBounds(c);
  EXPECT_FLOAT_EQ(b.min.x, -1500);
  EXPECT_FLOAT_EQ(b.max.x, 1500);
  EXPECT_FLOAT_EQ(b.min.y, -90);
  EXPECT_FLOAT_EQ(b.max.y, 30);
  c.areas.pop_back();
  const Bounds small = standingBounds(c);
  EXPECT_FLOAT_EQ(small.min.x, -40);
  EXPECT_FLOAT_EQ(small.max.x, 60);
  const MapLayout layout = layoutMap(c, {}, 512);
  EXPECT_LT(layout.frame.metresPerPixel * 512, 200);
}

LevelStop stop(LevelStop::Kind kind, float x, float z) { return {kind, 0, Vec3(x, 0, z), ""}; }

TEST(MapStops, StartsAreMarkedAndJobSitesNumberedInOrder) {
  using K = LevelStop::Kind;
  const std::vector<LevelStop> stops = {stop(K::Start, 0, 0), stop(K::Bin, 10, 0), stop(K::Yard, 10, 10),
                                        stop(K::Start, 20, 20), stop(K::Container, 30, 0)};
  // A start takes no number, so the container after the second start is 3, not 4.
  EXPECT_EQ(stopLabels(stops), (std::vector<std::string>{"S", "1", "2", "S", "3"}));
  EXPECT_TRUE(stopLabels({}).empty());
}

TEST(MapStops, TheRouteJoinsTheStopsInOrderAndTheyAreFramed) {
  using K = LevelStop::Kind;
  const std::vector<LevelStop> stops = {stop(K::Start, -400, 0), stop(K::Bin, 400, 0), stop(K::Patch, 400, 600)};
  MapContents contents;  // a small scene; the stops lie far outside it
  contents.areas.push_back({Kind::Building, false, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}});
  contents.bounds.add(Vec2(-5, -5));
  contents.bounds.add(Vec2(5, 5));
  MapCanvas r(512, 512, kBackground);
  drawMap(r, contents, stops);

  const MapFrame f = layoutMap(contents, stops, 512).frame;
  const Vec2 west = f.toPixel(Vec2(-400, 0)), north = f.toPixel(Vec2(400, 600));
  EXPECT_GT(west.x, 0);  // the stops are inside the picture
  EXPECT_GT(north.y, 0);
  const auto at = [&](float x, float z) {
    const Vec2 p = f.toPixel(Vec2(x, z));
    return r.at(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  EXPECT_EQ(at(0, 0), kRoute);         // start to 1, over the building
  EXPECT_EQ(at(400, 300), kRoute);     // 1 to 2
  EXPECT_EQ(at(0, 300), kBackground);  // never from the last stop back to the start
  EXPECT_EQ(at(-300, 500), kBackground);
  // Each stop's disc, with its label in it (the glyphs' edges are blended).
  const auto near = [&](float x, float z, Rgba c) {
    const Vec2 p = f.toPixel(Vec2(x, z));
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) n += similar(r.at(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy), c);
    return n;
  };
  // (within the discs' radius, so rims do not count)
  EXPECT_GT(near(-400, 0, kStart), 10);
  EXPECT_GT(near(-400, 0, kPaper), 2);  // the "S"
  EXPECT_GT(near(400, 0, kJobSite), 10);
  EXPECT_GT(near(400, 0, kInk), 2);  // the "1"
  EXPECT_GT(near(400, 600, kInk), 2);

  // No stops: nothing of the route.
  MapCanvas none(128, 128, kBackground);
  drawMap(none, contents, {});
  EXPECT_EQ(count(none, kRoute), 0);
}

}  // namespace
}  // namespace dc::map
