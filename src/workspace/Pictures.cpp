#include "workspace/Pictures.h"

using namespace Qt::Literals::StringLiterals;

// The resources live in a static library; this keeps them linked in.
static void initPictureResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace kx {

QString MascotPicture()
{
    initPictureResources();
    return u":/pictures/tobrik.svg"_s;
}

} // namespace kx
