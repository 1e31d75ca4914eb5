#pragma once
// Whether the UI's labels read against what they are drawn on: each active
// label's colour against the fill under its centre, the images and slider
// fills painted before it there (its own and the panels under it) blended in
// paint order, as the window's painter draws them. The measure is the contrast ratio of
// relative luminances used by the web's accessibility rules, from 1 (the
// same) to 21 (black on white).
//
// What shows through where the fills are not opaque is the world, whose
// colour changes as the camera moves: a label over it must read both over
// its lightest (the sky at noon) and its darkest (asphalt in shade).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/scene/asset_catalogue.h"
#include "platform/ui/ui.h"

namespace dc::test {

// The least contrast a label's text needs against its fill.
constexpr double kMinTextContrast = 3.0;
// The lightest and darkest the world shows behind the UI.
inline const Vec3 kWorldLight{0.63f, 0.75f, 0.87f};
inline const Vec3 kWorldDark{0.1f, 0.1f, 0.11f};

inline double relativeLuminance(const Vec3& srgb) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(srgb.r) + 0.7152 * linear(srgb.g) + 0.0722 * linear(srgb.b);
}

inline double contrastRatio(const Vec3& a, const Vec3& b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Finds the labels whose text reads at less than kMinTextContrast against
// their fill, one line each, over every canvas of the running scenes.
class TextContrast {
 public:
  explicit TextContrast(const Engine& engine) : assets_(engine.assets()) {
    std::vector<const GameObject*> roots;
    if (const Scene* s = engine.activeScene())
      for (const auto& r : s->roots()) roots.push_back(r.get());
    for (const auto& r : engine.persistentScene().roots()) roots.push_back(r.get());
    std::vector<std::pair<int, const GameObject*>> canvases;
    for (const GameObject* r : roots) collectCanvases(*r, canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& c : canvases) walk(*c.second);
  }

  const std::vector<std::string>& failures() const { return failures_; }

 private:
  struct Fill {
    const RectTransform* rect;
    float fill;  // the shown share from the left
    Vec4 color;
  };

  // The colour a sprite name tints an image with: its catalogue look, white
  // for none.
  Vec4 spriteColor(std::string_view sprite) const {
    const auto it = assets_.textureLooks.find(sprite);
    if (it == assets_.textureLooks.end()) return Vec4(1);
    const auto& c = it->second.color;
    return {c[0], c[1], c[2], c[3]};
  }

  static bool live(const Component* c) { return c && c->isActiveAndEnabled(); }

  void collectCanvases(const GameObject& g, std::vector<std::pair<int, const GameObject*>>& out) {
    if (!g.activeInHierarchy() || g.destroyQueued()) return;
    if (const auto* c = g.getComponent<Canvas>()) {
      if (live(c)) out.emplace_back(c->sortOrder, &g);
      return;
    }
    for (std::size_t i = 0; i < g.childCount(); ++i) collectCanvases(*g.child(i), out);
  }

  void walk(const GameObject& g) {
    if (!g.activeInHierarchy() || g.destroyQueued()) return;
    if (const auto* rt = g.getComponent<RectTransform>(); rt && rt->rect().width > 0 && rt->rect().height > 0) {
      Vec4 graphic(1);
      if (const auto* img = g.getComponent<Image>(); live(img)) {
        Vec4 tint(1);
        if (const auto* b = g.getComponent<Button>(); live(b) && !b->interactable) tint = {0.6f, 0.6f, 0.6f, 0.5f};
        graphic = img->color * spriteColor(img->sprite) * tint;
        fills_.push_back({rt, std::clamp(img->fillAmount, 0.0f, 1.0f), graphic});
      }
      // A slider's filled part, from the left, in a colour that stands out
      // against its track: darker on a light one, lighter on a dark one.
      if (const auto* sl = g.getComponent<Slider>(); live(sl) && sl->normalizedValue() > 0) {
        const float luma = 0.3f * graphic.r + 0.59f * graphic.g + 0.11f * graphic.b;
        const Vec3 rgb = luma > 0.5f ? Vec3(graphic) * 0.55f : glm::mix(Vec3(graphic), Vec3(1), 0.6f);
        fills_.push_back({rt, std::clamp(sl->normalizedValue(), 0.0f, 1.0f), Vec4(rgb, graphic.a)});
      }
      if (const auto* t = g.getComponent<Text>(); live(t) && !t->text.empty()) check(g, *rt, t->text, t->color);
      if (const auto* m = g.getComponent<TextMesh3D>(); live(m) && !m->text.empty()) check(g, *rt, m->text, m->color);
      if (const auto* l = g.getComponent<LinkText>(); live(l) && !l->text.empty())
        check(g, *rt, l->plainText(), Vec4(1));
    }
    for (std::size_t i = 0; i < g.childCount(); ++i) walk(*g.child(i));
  }

  // The fill's colour at a screen point over a world of colour `world`.
  Vec3 fillAt(Vec2 p, const Vec3& world) const {
    Vec3 c = world;
    for (const Fill& f : fills_) {
      if (!f.rect->containsScreenPoint(p)) continue;
      const Rect r = f.rect->rect();
      if (f.fill < 1 && p.x > r.x + r.width * f.fill) continue;
      c = glm::mix(c, Vec3(f.color), f.color.a);
    }
    return c;
  }

  void check(const GameObject& g, const RectTransform& rt, std::string_view text, const Vec4& color) {
    const Vec2 centre = rt.rect().center();
    double worst = 1e9;
    Vec3 worstFill(0);
    for (const Vec3& world : {kWorldLight, kWorldDark}) {
      const Vec3 under = fillAt(centre, world);
      const Vec3 ink = glm::mix(under, Vec3(color), color.a);
      if (const double r = contrastRatio(ink, under); r < worst) worst = r, worstFill = under;
    }
    if (worst >= kMinTextContrast) return;
    char line[256];
    std::snprintf(line, sizeof line, ": \"%.40s\" (%.2f %.2f %.2f %.2f) on (%.2f %.2f %.2f): %.2f to 1",
                  std::string(text).c_str(), color.r, color.g, color.b, color.a, worstFill.r, worstFill.g, worstFill.b,
                  worst);
    failures_.push_back(g.path() + line);
  }

  const AssetCatalogue& assets_;
  std::vector<Fill> fills_;
  std::vector<std::string> failures_;
};

}  // namespace dc::test
