// `dustcart-map`: the map program `dustcart map` hands over to. It reads the
// same command line and draws the scene's picture (app/map_command.h).
#include <iostream>

#include "app/cli.h"
#include "app/map_command.h"

namespace {

int map(const dc::cli::MapOptions& o, const std::vector<std::string>&, std::ostream& out, std::ostream& err) {
  return dc::cli::runMap(o, out, err);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return dc::cli::main(args, std::cout, std::cerr, nullptr, map);
}
