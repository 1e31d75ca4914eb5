#pragma once
// Optional screen pieces that scenes may hold: an animated exit dialog, a
// rate-us panel and a label with clickable links.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace dc {

// An exit dialog that slides in and out with clips of its own Animation.
// The clips call DialougeShown / DialougeHidden when they end, so a show
// runs only when hidden and a hide only when shown.
class ExitDialouge : public Component {
 public:
  std::string showClipName;
  std::string hideClipName;
  Ref<GameObject> yes;  // kept for the scene; not used here
  Ref<GameObject> no;

  void Show();
  void hide();
  void DialougeShown() { shown = true; }
  void DialougeHidden() { shown = false; }
  void exitpressed(GameObject* ignored);
  void dontExitpressed(GameObject* ignored);

  bool isShown() const noexcept { return shown; }

 private:
  bool shown = false;
};

class RateUsScript : public Component {
 public:
  Ref<GameObject> gameover;        // the panel shown after this one
  Ref<GameObject> RateUsDialogue;  // this panel
  Ref<GameObject> ilikeit;         // its buttons; kept for the scene
  Ref<GameObject> notNow;
  Ref<GameObject> feedback;

  void rateUsAction();
  void notNowAction();
  void feedbackAction();

 private:
  void showGameOver();
};

struct HyperLinkDetails {
  std::string hyperlinkName;
  std::string hyperlinkURL;

  template <class V>
  void visitFields(V& v) {
    v("hyperlinkName", hyperlinkName);
    v("hyperlinkURL", hyperlinkURL);
  }
};

// Opens the URL paired with a clicked link of the LinkText on its own object.
// The subscription is owned by this component and removed when it is
// disabled, so the label never calls back into a component that is gone.
class HrefManager : public Component {
 public:
  std::vector<HyperLinkDetails> hyperLinkDetails;

  void start() override;
  void onDisable() override;

  void OnHrefClick(std::string linkName);

 private:
  Ref<LinkText> label_;
  SubscriptionId subscription_ = 0;
};

}  // namespace dc
