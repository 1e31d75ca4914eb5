#pragma once
// Clip playback: an Animation component plays named clips from the asset
// catalogue. There are no curves here: a clip is a length, and playing it is
// keeping its time, so game code can wait for clips, read their progress and
// react to their ends.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace dc {

// A clip named in a scene file: the name, with its length from the catalogue.
struct AnimationClipRef {
  std::string name;
  float length = 0;  // seconds
};
template <>
struct Codec<AnimationClipRef> {
  static void read(AnimationClipRef& o, const Json& j, FieldContext& ctx);  // throws FieldError for unknown clips
  static void write(const AnimationClipRef& v, Json& out);
};

// {"clip": name, "method": methodName}: when that clip plays to its end, the
// method is sent to the object's components.
struct AnimationEndEvent {
  std::string clip;
  std::string method;

  template <class V>
  void visitFields(V& v) {
    v("clip", clip);
    v("method", method);
  }
};

struct AnimationState {
  std::string name;
  float length = 0;
  float time = 0;         // seconds into the clip
  float speed = 1;        // negative plays backwards
  bool enabled = false;   // playing
  bool wrapLoop = false;  // loops instead of stopping at the end
  float weight = 0;       // 1 while playing; falls to 0 while fading out

  float normalizedTime() const noexcept { return length > 0 ? time / length : 0; }
  void setNormalizedTime(float t) noexcept { time = t * length; }

 private:
  friend class Animation;
  float fadeLength = 0;  // > 0 while fading out
  float fadeLeft = 0;
};

class Animation : public Component {
 public:
  std::vector<AnimationClipRef> clips;
  std::string defaultClip;
  bool playAutomatically = true;
  std::vector<AnimationEndEvent> events;

  // A clip for objects built in code.
  void addClip(std::string name, float length);

  // Plays the default clip / the named clip, stopping the others. A clip
  // already playing keeps its time; one that is not starts from its start
  // (from its end when its speed is negative). Returns false, and logs, for
  // an unknown clip.
  bool play();
  bool play(std::string_view name);
  // Plays the clip like play(), keeping the clips that were playing going
  // for `fadeLength` seconds before they stop.
  bool crossFade(std::string_view name, float fadeLength = 0.3f);
  void stop();                       // every clip, rewound
  void stop(std::string_view name);  // that clip, rewound
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;
  // The clip's state, or null. Valid while the component lives; read it
  // again each frame rather than keeping it.
  AnimationState* state(std::string_view name);
  std::size_t stateCount() const noexcept { return states_.size(); }

  // Unambiguous names for the registry ("Play", "PlayDefault", "CrossFade", "Stop").
  bool playByName(std::string_view name) { return play(name); }
  bool playDefault() { return play(); }
  bool crossFadeByName(std::string_view name) { return crossFade(name); }
  void stopAll() { stop(); }

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void syncStates();
  void startState(AnimationState& s);
  AnimationState* findOrLog(std::string_view name);
  void clipEnded(const AnimationState& s);

  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace dc
