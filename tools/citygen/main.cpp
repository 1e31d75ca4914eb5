// citygen CAREER.json [FREE.json]: writes the career scene to CAREER.json
// and, when given, the free-mode scene (the same city) to FREE.json.
#include <fstream>
#include <iostream>
#include <string>

#include "city.h"

namespace {

bool write(const char* path, const citygen::Json& scene) {
  const std::string text = citygen::sceneText(scene);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "citygen: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: citygen CAREER.json [FREE.json] (e.g. assets/scenes/career_mode.json "
                 "assets/scenes/free_mode.json)\n";
    return 2;
  }
  if (!write(argv[1], citygen::careerScene())) return 1;
  if (argc == 3 && !write(argv[2], citygen::freeModeScene())) return 1;
  return 0;
}
