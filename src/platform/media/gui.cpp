#include "platform/media/gui.h"

#include <cmath>

#include "platform/core/engine_services.h"
#include "platform/core/log.h"

namespace dc {

namespace {
constexpr float kPi = 3.14159265358979323846f;

Vec2 rotate(Vec2 v, float degrees) {
  const float a = degrees * kPi / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

GuiDrawList::GuiDrawList() { commands_.reserve(256); }

void GuiDrawList::clear() {
  size_ = 0;
  color_ = Vec4(1);
  depth_ = 0;
  fontSize_ = 0;
  resetMatrix();
  groups_ = 0;
  overflowGroups_ = 0;
}

GuiCommand& GuiDrawList::next(GuiCommand::Kind kind, const Rect& r) {
  if (size_ == commands_.size()) commands_.emplace_back();
  GuiCommand& c = commands_[size_++];
  const Vec2 o = offset();
  c.kind = kind;
  c.rect = Rect{r.x + o.x, r.y + o.y, r.width, r.height};
  c.text.clear();
  c.texture.clear();
  c.color = color_;
  c.depth = depth_;
  c.fontSize = fontSize_;
  c.rotation = rotation_;
  c.pivot = pivot_;
  return c;
}

void GuiDrawList::label(const Rect& r, std::string_view text) { next(GuiCommand::Label, r).text.assign(text); }

void GuiDrawList::drawTexture(const Rect& r, std::string_view texture) {
  next(GuiCommand::Texture, r).texture.assign(texture);
}

void GuiDrawList::beginGroup(const Rect& r) {
  const GuiCommand& c = next(GuiCommand::BeginGroup, r);
  if (groups_ == kMaxGroupDepth) {
    if (overflowGroups_++ == 0) Log::write("gui: groups nested deeper than 16; the deeper ones do not offset");
    return;
  }
  groupOffset_[groups_++] = c.rect.min();
}

void GuiDrawList::endGroup() {
  if (overflowGroups_ > 0) {
    --overflowGroups_;
  } else if (groups_ > 0) {
    --groups_;
  } else {
    Log::write("gui: endGroup without a group");
    return;
  }
  next(GuiCommand::EndGroup, Rect{});
}

void GuiDrawList::rotateAroundPivot(float degrees, Vec2 pivot) {
  // The new rotation applies after the current one: x -> R2(R1(x - p1) + p1 - p2) + p2.
  // The result turns by the summed angle about the one point it leaves in place.
  const Vec2 p2 = pivot + offset();
  const float total = std::fmod(rotation_ + degrees, 360.0f);
  const Vec2 t = rotate(pivot_ - rotate(pivot_, rotation_) - p2, degrees) + p2;  // image of the origin
  rotation_ = total;
  const float a = total * kPi / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  // Solve (I - R) p = t.
  const float m00 = 1 - c, m01 = s, m10 = -s, m11 = 1 - c;
  const float det = m00 * m11 - m01 * m10;  // 2 - 2cos(a)
  if (std::abs(det) < 1e-6f) {
    // A whole turn: no rotation is left (a pure shift, which the list does not carry).
    rotation_ = 0;
    pivot_ = Vec2(0);
    return;
  }
  pivot_ = Vec2((m11 * t.x - m01 * t.y) / det, (-m10 * t.x + m00 * t.y) / det);
}

void GuiDrawList::resetMatrix() noexcept {
  rotation_ = 0;
  pivot_ = Vec2(0);
}

GuiDrawList& GUI::list() { return EngineServices::bound().gui(); }

}  // namespace dc
