/*
 * Runs the program's logic on the real file system and standard streams, returning its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "dovrin.h"
#include "renamer.h"

int main(int argc, char** argv) {
  const std::vector<std::string> params(argv + (argc > 0 ? 1 : 0), argv + argc);
  dovrin::SystemRenamer renamer;
  return dovrin::RunDovrin(params, renamer, std::cout, std::cerr);
}
