// `dustcart`: the headless program. It links no window, sound or font
// library, so `run` and `map` start without loading them; `play` is handed,
// once its options are read, to the window program installed beside it
// (dustcart-play, app/play_main.cpp), with the same arguments.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/cli.h"

namespace {

constexpr const char* kWindowProgram = "dustcart-play";

std::filesystem::path windowProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path(".") : self.parent_path()) / kWindowProgram;
}

// Replaces this process with the window program; returns only on failure.
int handToWindowProgram(const dc::cli::PlayOptions&, const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
  const std::string program = windowProgram().string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kWindowProgram));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  out.flush();
  err.flush();
  ::execv(program.c_str(), argv.data());
  err << "dustcart: cannot start the window program " << program << ": " << std::strerror(errno) << "\n";
  return dc::cli::kNoDisplay;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return dc::cli::main(args, std::cout, std::cerr, handToWindowProgram);
}
