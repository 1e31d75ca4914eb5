// citygen OUT: writes the career scene to OUT.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "city.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: citygen OUT.json (e.g. assets/scenes/career_mode.json)\n";
    return 2;
  }
  const std::string text = citygen::sceneText(citygen::careerScene());
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "citygen: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
