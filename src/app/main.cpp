/*
 * Passes the arguments after the program name to dc::cli::main.
 */
#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return dc::cli::main(args, std::cout, std::cerr);
}
