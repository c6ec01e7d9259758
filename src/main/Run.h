// The run sequence of colorbits, from the command line to the node vector
// file. Returns the exit status (0); every failure ends the process through Exit.
#pragma once

int RunColorbits(int argc, char** argv);
