#pragma once
// The tiltride command line: the game, the headless runner and the tools.
namespace app {

int run(int argc, char** argv);

}  // namespace app
