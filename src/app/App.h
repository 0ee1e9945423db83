#pragma once

namespace dm {
// Parses the command line, picks the backends and runs the game or a tool command.
int runApp(int argc, char** argv);
}  // namespace dm
