#pragma once

namespace kx {

// The object list that fills a list box (the model's lists implement it). The list box only keeps
// the reference for the windows that ask which list it shows; it neither owns nor calls it.
class IObjectList
{
public:
    virtual ~IObjectList() = default;
};

} // namespace kx
