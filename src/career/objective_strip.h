#pragma once
// The objective banner: a 3D text with a slide-in, slide-out animation. It
// shows the text of each completed objective and, after a pick point that
// leads to a crane objective, swaps in a help panel once it has slid away.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace dc {

class ObjectiveStrip : public Component {
 public:
  // The banner's object, as the pick points find it.
  static constexpr std::string_view kObjectName = "ObjectiveStrip";

  Ref<TextMesh3D> textMesh;
  Ref<GameObject> iceHelp;    // shown after the banner hides, when help is pending
  Ref<GameObject> craneHelp;  // the help remembered for a crane objective
  bool helpShown = false;     // help is pending
  Ref<GameObject> helpObject;

  // The banner's text for a saved "level", or empty when that level leaves
  // the scene's text.
  static std::string_view textForLevel(int level);

  void start() override;
  void onEnable() override;
  void onDisable() override;

  // The Objective_Complete handler: the completed marker's object.
  void showObjecitvieComplete(GameObject* objective);
  // Called by the banner's animation once it has slid out of view.
  void stipHidden();

 private:
  void setText(std::string_view text);
};

}  // namespace dc
