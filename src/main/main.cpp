// colorbits: coloured graphlet degree vectors. See README.md for usage.
// Failures the run foresees end it through Exit; anything else that gets
// this far ends it the same way (ProgramMain.h).
#include "main/ProgramMain.h"
#include "main/Run.h"

int main(int argc, char** argv) {
    return RunAsProgram([&] { return RunColorbits(argc, argv); });
}
