#pragma once

#include "core/app/Exceptions.h"

#include <QStringList>

namespace kx::fuzz {

// A table read from the lines, then looked up; a table or look-up error is a refusal, not a finding.
template <class T, class F>
void tryTable(const QStringList& lines, F&& lookups)
{
    try {
        const T table(lines);
        lookups(table);
    } catch (const kx::Exception&) {
    }
}

template <class F>
void tryLookup(F&& f)
{
    try {
        f();
    } catch (const kx::Exception&) {
    }
}

} // namespace kx::fuzz
