// The line a second start sends to the running instance: decoding must refuse what is not a
// request, never crash, and a decoded command line encodes back to the same line.
#include "platform/Utils32.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kx::InstanceRequest request;
    if (!kx::DecodeInstanceRequest(line, request) || !request.HandsOver)
        return 0;
    kx::InstanceRequest again;
    if (!kx::DecodeInstanceRequest(kx::EncodeInstanceRequest(request.Arguments), again) ||
        again.Arguments != request.Arguments)
        std::abort();
    return 0;
}
