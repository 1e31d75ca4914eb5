// `dustcart-play`: the window program `dustcart play` and `dustcart
// autoplay --window` hand over to. It reads the same command line and plays
// in a window (app/play_command.h).
#include <iostream>
#include <utility>

#include "app/cli.h"
#include "app/play_command.h"

namespace {

int play(const dc::cli::PlayOptions& o, dc::cli::PlayInput input, const std::vector<std::string>&, std::ostream& out,
         std::ostream& err) {
  return dc::cli::runPlay(o, std::move(input), out, err);
}

int autoplay(const dc::cli::AutoplayOptions& o, const std::vector<std::string>&, std::ostream& out, std::ostream& err) {
  return dc::cli::runAutoplayWindow(o, out, err);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return dc::cli::main(args, std::cout, std::cerr, play, nullptr, autoplay);
}
