#include "workspace/document/Desktop.h"

#include "core/text/Encodings.h"
#include "model/base/Objekty.h"
#include "workspace/document/DocumentFile.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString DesktopSection()
{
    return QString::fromUtf16(cDesktopSection);
}

} // namespace

void WorkDesktop(tDataFile& data, tDataWork direction, tDesktop& d)
{
    const QString s = DesktopSection();
    // The keys that go both ways, in the order they are written.
    const QList<QPair<QString, int*>> sizes = {
        {u"pcMain"_s, &d.pcMain},       {u"pnUseky"_s, &d.pnUseky},   {u"pnMistnosti"_s, &d.pnMistnosti},
        {u"pnVysledky"_s, &d.pnVysledky}, {u"pnTools"_s, &d.pnTools}, {u"pnBlok2"_s, &d.pnBlok2},
        {u"pnObjekt"_s, &d.pnObjekt},   {u"pnBudovy"_s, &d.pnBudovy}, {u"pnPozarniUsek"_s, &d.pnPozarniUsek},
    };
    if (direction == dwWrite) {
        data.WriteString(s, u"Program"_s, wsString, d.Program);
        data.WriteInteger(s, u"pcUseky"_s, d.pcUseky);
        data.WriteInteger(s, u"Verze"_s, cDocumentVersion);
        for (const auto& [key, value] : sizes)
            data.WriteInteger(s, key, *value);
        for (const auto& [name, height] : d.Editors)
            data.WriteInteger(s, name, height);
        data.WriteInteger(s, u"StartPage"_s, d.StartPage);
        return;
    }
    if (direction != dwRead)
        return;
    for (const auto& [key, value] : sizes)
        *value = data.ReadInteger(s, key, *value);
    for (auto& [name, height] : d.Editors)
        height = data.ReadInteger(s, name, height);
    d.StartPage = data.ReadInteger(s, u"StartPage"_s, d.StartPage);
}

void SavePC(tDataFile& data, const QList<QPair<QString, int>>& pages)
{
    const QString s = DesktopSection();
    for (const auto& [name, page] : pages)
        data.WriteInteger(s, name, page);
}

int LoadPC(tDataFile& data, const QString& pageControl)
{
    return data.ReadInteger(DesktopSection(), pageControl, 0);
}

QString ReadDataString(const tDataFile& data)
{
    return StreamToString(data.SaveToBytes());
}

} // namespace kx
