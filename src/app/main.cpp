// `dustcart`: the headless program. It links no window, sound, font or
// drawing library, so `run` and `autoplay` start without loading them;
// `play`, `autoplay --window` and `map` are handed, once their options are
// read, to the programs installed beside it (dustcart-play,
// app/play_main.cpp; dustcart-map, app/map_main.cpp), with the same arguments.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/cli.h"

namespace {

constexpr const char* kWindowProgram = "dustcart-play";
constexpr const char* kMapProgram = "dustcart-map";

std::filesystem::path besideThisProgram(const char* program) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path(".") : self.parent_path()) / program;
}

// Replaces this process with `name`, run from this program's folder; returns
// only on failure, after one line saying why.
void handTo(const char* name, const char* what, const std::vector<std::string>& args, std::ostream& out,
            std::ostream& err) {
  const std::string program = besideThisProgram(name).string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(name));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  out.flush();
  err.flush();
  ::execv(program.c_str(), argv.data());
  err << "dustcart: cannot start the " << what << " program " << program << ": " << std::strerror(errno) << "\n";
}

int handToWindowProgram(const dc::cli::PlayOptions&, dc::cli::PlayInput, const std::vector<std::string>& args,
                        std::ostream& out, std::ostream& err) {
  handTo(kWindowProgram, "window", args, out, err);
  return dc::cli::kNoDisplay;
}

int handAutoplayToWindowProgram(const dc::cli::AutoplayOptions&, const std::vector<std::string>& args,
                                std::ostream& out, std::ostream& err) {
  handTo(kWindowProgram, "window", args, out, err);
  return dc::cli::kNoDisplay;
}

int handToMapProgram(const dc::cli::MapOptions&, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  handTo(kMapProgram, "map", args, out, err);
  return dc::cli::kSceneFailed;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return dc::cli::main(args, std::cout, std::cerr, handToWindowProgram, handToMapProgram, handAutoplayToWindowProgram);
}
