// colorbits: coloured graphlet degree vectors. See README.md for usage.
#include "main/Run.h"

int main(int argc, char** argv) { return RunColorbits(argc, argv); }
