#pragma once

namespace kx {

// The program was told to end (an update installer was started, the database asks for a restart
// or refuses to open): an event loop that runs ends with the exit code, and a start that has not
// reached its loop yet goes no further.
void RequestProgramEnd(int exitCode);
bool ProgramEnding();
int ProgramEndCode();
// Forgets a request (tests that run several starts in one process).
void ResetProgramEnd();

} // namespace kx
