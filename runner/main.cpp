/*
 * Passes the arguments, without the program's name, to RunnerMain and exits with its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "runner/runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return Runner::RunnerMain(args, std::cout, std::cerr);
}
