/*
 * Hands the words after the program name to RunProgram and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return hy::RunProgram(args, std::cout, std::cerr);
}
