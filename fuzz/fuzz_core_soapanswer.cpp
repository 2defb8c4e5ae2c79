// Answers of the update service as a server may send them: reading never fails, and an answer
// that reads as good gives back the text that our own envelope of it carries.
#include "core/net/Soap.h"
#include "support/Check.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kx::SoapAnswer a = kx::ReadSoapAnswer(bytes, u"GetUpdateInfo");
    kx::fuzz::Check(a.Ok != !a.Error.isEmpty() || a.Fault, "an answer is either good or says why not");
    kx::fuzz::Check(!(a.Ok && a.Fault), "a fault is never a good answer");
    if (a.Ok) {
        // Our reader takes what our writer writes: the result inside a response of our own.
        const kx::SoapCall call{u"urn:UpdaterIntf-IUpdater"_s, u"GetUpdateInfoResponse"_s, {{u"return"_s, a.Result}}};
        const kx::SoapAnswer again = kx::ReadSoapAnswer(call.Envelope(), u"GetUpdateInfo");
        // Characters XML cannot carry (some control characters) make the writer's text invalid.
        if (again.Ok)
            kx::fuzz::Check(again.Result == a.Result, "the result reads back unchanged");
    }
    return 0;
}
