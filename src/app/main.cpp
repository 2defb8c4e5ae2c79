/*
 * Passes the command line to RunProgram, whose result is the exit code.
 */
#include "shell/Program.h"

int main(int argc, char** argv)
{
    return kx::RunProgram(argc, argv);
}
