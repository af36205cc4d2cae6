// The executable's entry: everything else of the program lives in the porlen_app library.
#include "app/startup.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
