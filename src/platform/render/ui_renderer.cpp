#include "platform/render/ui_renderer.h"

#include "platform/render/font_atlas.h"
#include "platform/render/ui_batch.h"

namespace dc {

struct UiRenderer::State {
  FontAtlas atlas;
  UiBatch batch;
};

UiRenderer::UiRenderer() : state_(std::make_unique<State>()) {}
// Defaulted here because unique_ptr needs the complete State to delete it.
UiRenderer::~UiRenderer() = default;

bool UiRenderer::init(const std::filesystem::path& fontFile, std::string& error) {
  return state_->atlas.load(fontFile, error);
}

void UiRenderer::draw(const Engine&, int, int) {}

}  // namespace dc
