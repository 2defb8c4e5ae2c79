/*
 * Moves the window layout between a tDesktop and the desktop section of the document's data, and
 * keeps the active pages of page controls in that same section. It touches no controls itself: the
 * caller fills the structure beforehand and applies it afterwards.
 */
#include "workspace/document/Desktop.h"

#include "core/text/Encodings.h"
#include "model/base/Klice.h"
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
    const QList<QPair<const tKlic*, int*>> sizes = {
        {&klic::pcMain, &d.pcMain},         {&klic::pnUseky, &d.pnUseky},   {&klic::pnMistnosti, &d.pnMistnosti},
        {&klic::pnVysledky, &d.pnVysledky}, {&klic::pnTools, &d.pnTools},   {&klic::pnBlok2, &d.pnBlok2},
        {&klic::pnObjekt, &d.pnObjekt},     {&klic::pnBudovy, &d.pnBudovy}, {&klic::pnPozarniUsek, &d.pnPozarniUsek},
    };
    if (direction == dwWrite) {
        data.WriteString(s, klic::Program.Name(), wsString, d.Program);
        data.WriteInteger(s, klic::pcUseky.Name(), d.pcUseky);
        // The current constant is written, whatever version the document had; DocumentFile::Open
        // compares this key with the same constant to recognise a newer document.
        data.WriteInteger(s, klic::Verze.Name(), cDocumentVersion);
        for (const auto& [key, value] : sizes)
            data.WriteInteger(s, key->Name(), *value);
        for (const auto& [name, height] : d.Editors)
            data.WriteInteger(s, name, height);
        data.WriteInteger(s, klic::StartPage.Name(), d.StartPage);
        return;
    }
    if (direction != dwRead)
        return;
    for (const auto& [key, value] : sizes)
        *value = data.ReadInteger(s, key->Name(), *value);
    // Only names already in the list are looked up, so Editors must be filled before a read; the
    // reference carries the height back into the list.
    for (auto& [name, height] : d.Editors)
        height = data.ReadInteger(s, name, height);
    d.StartPage = data.ReadInteger(s, klic::StartPage.Name(), d.StartPage);
}

void SavePC(tDataFile& data, const QList<QPair<QString, int>>& pages)
{
    const QString s = DesktopSection();
    // Page controls share the section with the layout keys, so one named like such a key would
    // overwrite its value.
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
