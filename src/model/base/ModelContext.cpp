/*
 * Finds the tModelContext of a document; only the overload taking a mutable document creates one.
 */
#include "model/base/ModelContext.h"

namespace kx {

tModelContext& ModelContext(tDataFile& data)
{
    if (auto* c = dynamic_cast<tModelContext*>(data.Context()))
        return *c;
    auto made = std::make_unique<tModelContext>();
    // Taken before the move empties the pointer; the object itself does not move.
    tModelContext& c = *made;
    data.SetContext(std::move(made));
    return c;
}

const tModelContext& ModelContext(const tDataFile* data)
{
    static const tModelContext defaults;
    if (!data)
        return defaults;
    if (auto* c = dynamic_cast<const tModelContext*>(data->Context()))
        return *c;
    return defaults;
}

} // namespace kx
