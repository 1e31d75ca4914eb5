// The type registry: names, refusals, fields bound through accessors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/registration.h"
#include "platform/runtime.h"
#include "platform/ui/ui.h"

namespace dc {
namespace {

// Two empty classes that differ only in type. They are registered just in the local registries of
// the tests below, so the process-wide one never sees them.
class First : public Component {};
class Second : public Component {};

// A body whose mass must reach what the setter updates.
class Body : public Component {
 public:
  float mass() const { return mass_; }
  void setMass(float m) {
    mass_ = m;
    ++pushes;
  }
  // Counts setter calls, which tells a write that went through setMass from one that changed the
  // field directly, and a refused value from an accepted one.
  int pushes = 0;

 private:
  float mass_ = 1;
};
// Binds the field through its accessors, since mass_ is private, and adds the class to the
// process-wide registry where a test below looks it up.
DC_REGISTER(Body, c) { c.property("mass", &Body::mass, &Body::setMass, Limits::above(0)); }

// A context for fields that refer to nothing: object references are dropped and no asset is found,
// which is enough to read plain numbers.
struct NoRefs : FieldContext {
  void deferObject(const std::string&, std::function<void(GameObject*)>) override {}
  std::optional<float> asset(std::string_view, std::string_view) override { return std::nullopt; }
};

struct Refusal {
  const char* what;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The
  // second registration inside is the one expected to throw.
  void (*registerBoth)(TypeRegistry&);
  std::vector<std::string> named;  // the message names each of these
  const char* stands;              // the registration that stays
};

TEST(Registry, RefusesATakenNameNamingBoth) {
  const Refusal cases[] = {
      {"two classes, one name",
       [](TypeRegistry& r) {
         r.add<First>("Shared", "first.cpp", [](ClassBuilder<First>&) {});
         r.add<Second>("Shared", "second.cpp", [](ClassBuilder<Second>&) {});
       },
       {"\"Shared\"", "dc::(anonymous namespace)::First", "first.cpp", "dc::(anonymous namespace)::Second",
        "second.cpp"},
       "Shared"},
      {"one class, two registrations",
       [](TypeRegistry& r) {
         r.add<First>("First", "first.cpp", [](ClassBuilder<First>&) {});
         r.add<First>("Other", "again.cpp", [](ClassBuilder<First>&) {});
       },
       {"registered twice", "first.cpp", "again.cpp", "\"Other\""},
       "First"},
  };
  for (const auto& c : cases) {
    TypeRegistry r;
    try {
      c.registerBoth(r);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const RegistryError& e) {
      for (const auto& n : c.named)
        EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << c.what << ": " << e.what();
    }
    // The refusal must leave the registry usable, with the first registration untouched. Both
    // cases register First first, so that type is expected either way.
    const ClassInfo* kept = r.find(c.stands);
    ASSERT_TRUE(kept) << c.what;
    EXPECT_EQ(kept->type, std::type_index(typeid(First))) << c.what;
  }
}

TEST(Registry, ARefusalAtStartExitsWithTheMessage) {
  // The statement runs in a child process, so its exit does not end the test run. The text is a
  // regular expression matched against what the child wrote to stderr.
  EXPECT_EXIT(detail::registerAtStart([] {
                TypeRegistry r;
                r.add<First>("Shared", "first.cpp", [](ClassBuilder<First>&) {});
                r.add<Second>("Shared", "second.cpp", [](ClassBuilder<Second>&) {});
              }),
              testing::ExitedWithCode(70),
              "class registration refused: two classes registered under the name \"Shared\"");
}

TEST(Registry, AClassCanRegisterUnderAnotherName) {
  const ClassInfo* text = TypeRegistry::instance().find("TextMesh");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->type, std::type_index(typeid(TextMesh3D)));
  // The class name is not kept as a second key; only the registered name finds it.
  EXPECT_FALSE(TypeRegistry::instance().find("TextMesh3D"));
}

TEST(Registry, PropertiesGoThroughTheSetterFromEveryWriter) {
  const ClassInfo& info = *TypeRegistry::instance().find("Body");
  const FieldInfo& mass = *info.findField("mass");
  {
    GameObject detached;
    auto* b = static_cast<Body*>(detached.addComponent(info));
    NoRefs ctx;
    // Passes 2.5 through the setter once, and 2.5 is exact in binary, so the equality checks below
    // need no tolerance.
    mass.read(*b, 2.5, ctx);  // what a scene file does
    EXPECT_EQ(b->mass(), 2.5f);
    EXPECT_EQ(b->pushes, 1);
    EXPECT_EQ(mass.write(*b), 2.5);
    EXPECT_THROW(mass.read(*b, "heavy", ctx), FieldError);
    EXPECT_THROW(mass.read(*b, -1, ctx), FieldError);  // outside its limits
    EXPECT_EQ(b->pushes, 1) << "a refused value never reaches the setter";
  }
  Engine e(EngineConfig::codeOnly());
  // The override is given before the component exists and takes effect when it is added. The
  // single push shows that it too goes through the setter.
  e.addFieldOverride(info, mass, 40);  // what `--set Body.mass=40` does
  auto* b = GameObject::create("B")->addComponent<Body>();
  EXPECT_EQ(b->mass(), 40.0f);
  EXPECT_EQ(b->pushes, 1);
}

TEST(Registry, NumbersOutOfRangeAreFieldErrors) {
  struct Case {
    Json value;
    bool intOk, floatOk;
  };
  // The int limits are accepted and one above the maximum is not. The largest 64-bit value still
  // fits a float, though rounded, while 1e39 exceeds the float maximum of about 3.4e38.
  const Case cases[] = {
      {2147483647, true, true},    {-2147483648LL, true, true},
      {2147483648LL, false, true}, {std::uint64_t{18446744073709551615ULL}, false, true},
      {1e39, false, false},        {-1e300, false, false},
      {0.5, false, true},
  };
  NoRefs ctx;
  for (const auto& c : cases) {
    int i = 7;
    float f = 7;
    if (c.intOk)
      EXPECT_NO_THROW(Codec<int>::read(i, c.value, ctx)) << c.value;
    else
      EXPECT_THROW(Codec<int>::read(i, c.value, ctx), FieldError) << c.value;
    if (c.floatOk)
      EXPECT_NO_THROW(Codec<float>::read(f, c.value, ctx)) << c.value;
    else
      EXPECT_THROW(Codec<float>::read(f, c.value, ctx), FieldError) << c.value;
  }
}

TEST(Registry, FloatArgumentsBecomeIntsOnlyWhenWholeAndInRange) {
  struct Case {
    float given;
    std::optional<int> taken;
  };
  // The lowest int, -2147483648, is a power of two and so exact as a float. Its positive twin is
  // one above the largest int and must be refused, not converted, since an out-of-range cast is
  // undefined behaviour.
  const Case cases[] = {{3.0f, 3}, {-2147483648.0f, -2147483647 - 1}, {2.5f, std::nullopt},
                        {2147483648.0f, std::nullopt}, {1e30f, std::nullopt}, {-1e30f, std::nullopt}};
  for (const auto& c : cases) {
    const auto a = coerceArg(Arg{c.given}, ArgKind::Int);
    ASSERT_EQ(a.has_value(), c.taken.has_value()) << c.given;
    if (a) {
      EXPECT_EQ(std::get<int>(*a), *c.taken) << c.given;
    }
  }
}

}  // namespace
}  // namespace dc
