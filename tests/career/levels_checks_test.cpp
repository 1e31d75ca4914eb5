// What a level declares for the scene (its fields, in order) and what it
// refuses at load: a reference it needs and lacks, named by field.
#include <vector>

#include "career/levels/level_registration.h"
#include "career/levels_fixture.h"

namespace dc::test {
namespace {

// One row of the expected table: a level's number and the field names its class must register,
// compared in order.
struct Declared {
  int level;
  std::vector<std::string> fields;
};

// Reads only the type registry, with no engine or scene. The name lists are compared whole, so
// adding, renaming or moving a field in a level's registration fails here until its row is changed
// to match.
TEST(LevelFields, EachLevelDeclaresItsFieldsInOrder) {
  const Declared table[] = {
      {1, {"congratsDialog", "congratsText", "changeControls", "Arrows",         "truck1Objects",   "truck2Objects",
           "patches",        "heliObjects",  "spawnpoints",    "Garage",         "slider",          "isCleaned",
           "objective",      "mainCam",      "manager",        "truck1Textures", "truck2FTextures", "truck2BTextures",
           "truck1Pos",      "truck2Pos",    "heliPos"}},
      {2,
       {"changeControls", "truck2Objects", "patches", "isCleaned", "mainCam", "objective", "manager", "truck2Pos",
        "truck2FTextures", "truck2BTextures"}},
      {3,
       {"congratsDialog", "congratsText", "changeControls", "truck1Objects", "spawnpoints", "slider", "objective",
        "mainCam", "manager", "truck1Pos", "truck1Textures"}},
      {4,
       {"congratsDialog", "congratsText", "once", "changeControls", "truck2Objects", "spawnpoints", "slider", "patches",
        "isCleaned", "objective", "mainCam", "manager", "truck2Pos", "truck2FTextures", "truck2BTextures"}},
      {5,
       {"congratsDialog", "congratsText", "changeControls", "truck1Objects", "spawnpoints", "slider", "Garage",
        "objective", "mainCam", "manager", "truck1Pos", "truck1Textures"}},
      {6,
       {"congratsDialog", "congratsText", "once", "changeControls", "truck2Objects", "spawnpoints", "slider", "Garage",
        "patches", "isCleaned", "objective", "mainCam", "manager", "truck2Pos", "truck2FTextures", "truck2BTextures"}},
      {7,
       {"congratsDialog", "congratsText", "changeControls", "heliObjects", "spawnpoint", "trashBar", "objective",
        "mainCam", "manager", "heliPos"}},
      {8,
       {"congratsDialog", "congratsText", "changeControls", "truck1Objects", "heliObjects", "spawnpoints", "slider",
        "respawned", "objective", "mainCam", "manager", "truck1Pos", "truck1Textures"}},
      {9,
       {"congratsDialog", "congratsText", "once", "onceDropped", "changeControls", "truck2Objects", "heliObjects",
        "spawnpoints", "slider", "respawned", "isCleaned", "patches", "objective", "mainCam", "manager", "truck2Pos",
        "truck2FTextures", "truck2BTextures"}},
      {10,
       {"congratsDialog",    "congratsText",    "changeControls", "truck1Objects", "isDrumRespawned", "truck2Objects",
        "isBucketRespawned", "patches",         "heliObjects",    "spawnpoints",   "slider",          "isCleaned",
        "objective",         "mainCam",         "manager",        "truck1Pos",     "truck2Pos",       "heliPos",
        "truck1Textures",    "truck2FTextures", "truck2BTextures"}},
  };
  // The ASSERT stops the test before a null info is dereferenced. The later checks are EXPECTs, so
  // a mismatch in one level still lets the remaining rows be compared.
  for (const Declared& d : table) {
    const ClassInfo* info = TypeRegistry::instance().find("Level" + std::to_string(d.level));
    ASSERT_NE(info, nullptr) << d.level;
    std::vector<std::string> names;
    for (const FieldInfo& f : info->fields) names.push_back(f.name);
    EXPECT_EQ(names, d.fields) << "Level" << d.level;
    // Every level with a congratulation dialog closes it with its OK button.
    if (d.level != 2) EXPECT_NE(info->findMethod("PressOk"), nullptr) << d.level;
  }
}

// A level registers its fields and methods from lists of names: a name its
// class has no member for is refused at registration, naming both.
struct Listed : LevelScript {
  // Declares nothing but this constructor, so the names the lists can match are the ones it
  // inherits from LevelScript.
  Listed() : LevelScript(3, levels::planOf(3), false) {}
};

// The first list has two spaces between its names, yet the expected message names nosuch and not
// an empty name, so a run of spaces has to count as one separator. "manager" comes first and must
// be accepted for the error to reach nosuch.
TEST(LevelFields, ANameTheLevelLacksIsRefusedNamingIt) {
  // describe is a plain function pointer, so the lambdas in the table can't capture anything.
  const struct {
    void (*describe)(ClassBuilder<Listed>&);
    const char* why;
  } cases[] = {
      {[](ClassBuilder<Listed>& c) { levels::levelFields(c, "manager  nosuch"); }, "Listed has no field nosuch"},
      {[](ClassBuilder<Listed>& c) { levels::levelMethods(c, "PressOk Objective9"); },
       "Listed has no method Objective9"},
  };
  for (const auto& c : cases) {
    // A fresh registry for each case keeps Listed out of the shared TypeRegistry::instance(), and
    // the second case can use the name "Listed" again without meeting the first.
    TypeRegistry r;
    try {
      r.add<Listed>("Listed", "listed.cpp", c.describe);
      // Reached only when add did not throw. ADD_FAILURE records the failure without leaving the
      // function, so the next case still runs.
      ADD_FAILURE() << c.why << ": accepted";
    } catch (const RegistryError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
}

// One way to spoil a scene that otherwise loads: the level and field to damage, the edit, and the
// text the refusal must contain. The field also goes into the test's name.
struct Broken {
  int level;
  const char* field;
  // Receives a reference into the scene itself, so its edits are in the file that is written and
  // loaded.
  std::function<void(json&)> breakIt;  // on the level's fields
  const char* why;
};

// Copies the first n elements. n must not exceed the list's size, as operator[] on a const json
// array does no range check; n = 0 gives an empty array, not null.
json shortened(const json& list, std::size_t n) {
  json out = json::array();
  for (std::size_t i = 0; i < n; ++i) out.push_back(list[i]);
  return out;
}

class LevelRefusal : public LevelRun, public ::testing::WithParamInterface<Broken> {};

// Only read() is called and the scene is never run, so the error has to come from loading and not
// from a level's start.
TEST_P(LevelRefusal, RefusesTheSceneNamingTheField) {
  const Broken& b = GetParam();
  makeEngine();
  // Built anew for each case, so one case's damage can't reach another.
  json scene = careerScene();
  b.breakIt(fieldsOf(scene, b.level));
  try {
    read(scene);
    FAIL() << "the scene loaded";
  } catch (const SceneError& e) {
    // The Levels object is the scene's first and its children count from 0, so a fault in level 7
    // must be reported under /objects/0/children/6. The indexes run from 0 to 9, so none is a
    // prefix of another and the substring search can't match the wrong level.
    EXPECT_NE(e.why.find(b.why), std::string::npos) << e.why;
    EXPECT_NE(e.where.find("/objects/0/children/" + std::to_string(b.level - 1)), std::string::npos) << e.where;
  }
}

// Sets the field to null and leaves its key in place; the expected message for that is "is not
// set".
const auto drop = [](const char* field) { return [field](json& f) { f[field] = nullptr; }; };
// Cuts a list field to its first n elements: heliObjects lists six paths, so keep("heliObjects",
// 5) drops the last one, DropSign2.
const auto keep = [](const char* field, std::size_t n) {
  return [field, n](json& f) { f[field] = shortened(f[field], n); };
};

// Test names are built from level and field, as in Level7_heliObjects, and must be unique within
// the suite, so a second case for the same pair would need a different name scheme. Patch objects
// serve as wrong targets because they have no children, which gives the "has 0" in the spawnpoints
// and truck1Objects messages.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelRefusal,
    ::testing::Values(Broken{7, "heliObjects", keep("heliObjects", 5), "heliObjects needs 6 elements, has 5"},
                      Broken{8, "truck1Objects", keep("truck1Objects", 4), "truck1Objects needs 5 elements, has 4"},
                      Broken{9, "truck2Objects", keep("truck2Objects", 4), "truck2Objects needs 5 elements, has 4"},
                      Broken{10, "spawnpoints", [](json& f) { f["spawnpoints"] = "Patches/P0"; },
                             "spawnpoints needs 4 children, has 0"},
                      Broken{3, "spawnpoints", drop("spawnpoints"), "spawnpoints is not set"},
                      Broken{4, "patches", keep("patches", 4), "patches needs 5 elements, has 4"},
                      Broken{2, "manager", drop("manager"), "manager is not set"},
                      Broken{5, "slider", drop("slider"), "slider is not set"},
                      Broken{6, "congratsDialog", drop("congratsDialog"), "congratsDialog is not set"},
                      Broken{3, "truck1Objects",
                             [](json& f) { f["truck1Objects"][2] = "Patches/P1"; },  // a bin without its two halves
                             "truck1Objects element 2 needs 2 children, has 0"}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level) + "_" + info.param.field; });

}  // namespace
}  // namespace dc::test
