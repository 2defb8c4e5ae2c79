/*
 * Keeps one process-wide set of record commands in a function-local static, empty until
 * SetRecordCommands replaces it whole.
 */
#include "database/ui/RecordCommands.h"

namespace kx {

namespace {
tRecordCommands& Commands()
{
    static tRecordCommands commands;
    return commands;
}
} // namespace

void SetRecordCommands(tRecordCommands commands)
{
    Commands() = std::move(commands);
}

const tRecordCommands& RecordCommands()
{
    return Commands();
}

} // namespace kx
