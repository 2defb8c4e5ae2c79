#pragma once

#include "core/datafile/DataFile.h"

namespace kx {

// The flags that the objects of one document read while they are read, pasted, calculated and
// printed. Each document has its own; nothing of it is process-wide.
class tModelContext final : public tDocumentContext
{
public:
    // A conversion of an older document is under way: a missing document version reads as 0.
    bool PrevodVerze = false;
    // Variable-name print mode: printed values become variable markers.
    bool TiskJmenPromennych = false;
    // The insert-without-asking answer of the name dialog while objects are pasted.
    bool ForAll = false;
    // Pastes under way, one inside the other (a compartment's rooms): the outermost one keeps
    // the document as it was, to put it back when the paste fails.
    int Vkladani = 0;
    // Calculations of ČSN 73 0802 route segments, so that a recalculation can be seen to
    // calculate each segment once.
    int VypoctyUsekuCesty02 = 0;
    // The same of ČSN 73 0804 route segments.
    int VypoctyUsekuCesty04 = 0;
    // What reading the document found damaged, one finding a line, by name; the lists and objects
    // add to it and leave the damaged text as it is, so that a save cannot lose or invent anything.
    QStringList Poskozeni;
    // Adds a finding once: the lists and objects are read again and again while a document is open.
    void Poskozeno(const QString& finding)
    {
        if (!Poskozeni.contains(finding))
            Poskozeni.append(finding);
    }
};

// The document's context, made on first use for a document that has none yet (the owner of a
// document sets it before any worker reads it). A null document reads the defaults.
tModelContext& ModelContext(tDataFile& data);
const tModelContext& ModelContext(const tDataFile* data);

} // namespace kx
