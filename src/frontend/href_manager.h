#pragma once
// A label with clickable links: each link name is paired with a URL.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/ui.h"

namespace dc {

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
