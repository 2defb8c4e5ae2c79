// The settings the main window keeps: the print options, the working folder and the default text
// of ČSN 73 0834 group I.

#include "shell/ui/MainKalorix.h"

#include "core/settings/IniMain.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cProgram = u"Program"_s;

// Changes the flag in memory and its key in the settings in one step, so the two stay equal. The
// setters for the print options below go through it, each with the key that ReadPrintOptions reads
// back.
void Store(std::atomic<bool>& field, const QString& key, bool on)
{
    field = on;
    _Ini().WriteBool(cProgram, key, on);
}

} // namespace

// A default applies as long as its key is absent from the settings. The settings dialog reads the
// same keys with its own copies of these defaults, so a default changed here has to be changed
// there too.
void T_MainKalorix::ReadPrintOptions()
{
    const T_Ini& ini = _Ini();
    fMezivysledky = ini.ReadBool(cProgram, u"Mezivysledky"_s, false);
    fTiskCSN = ini.ReadBool(cProgram, u"TiskCSN"_s, false);
    fFullSPB = ini.ReadBool(cProgram, u"FullSPB"_s, false);
    fTiskProg = ini.ReadBool(cProgram, u"TiskProg"_s, false);
    fTiskPnAn = ini.ReadBool(cProgram, u"TiskPnAn"_s, true);
    fTiskEx = ini.ReadBool(cProgram, u"TiskEx"_s, true);
    // The users replace it in the settings with the wording they need.
    TextProCSN730834 = {
        u"^BZměna stavby skupiny I podle ČSN 73 0834"_s,
        u"c) Změna stavby je posouzena v rozsahu, který pro změny stavby skupiny I stanoví ČSN 73 0834."_s,
        u"d) Změnou stavby se nezhoršuje úroveň požární bezpečnosti nezměněných částí stavby."_s,
        u"Podle čl. 3.3 ČSN 73 0834 se požadavky na změnu stavby skupiny I uplatňují jen v rozsahu této normy."_s,
    };
}

void T_MainKalorix::wTiskProg(bool on)
{
    Store(fTiskProg, u"TiskProg"_s, on);
}

void T_MainKalorix::wTiskCSN(bool on)
{
    Store(fTiskCSN, u"TiskCSN"_s, on);
}

void T_MainKalorix::wFullSPB(bool on)
{
    Store(fFullSPB, u"FullSPB"_s, on);
}

void T_MainKalorix::wMezivysledky(bool on)
{
    Store(fMezivysledky, u"Mezivysledky"_s, on);
}

void T_MainKalorix::wTiskEx(bool on)
{
    Store(fTiskEx, u"TiskEx"_s, on);
}

void T_MainKalorix::wTiskPnAn(bool on)
{
    Store(fTiskPnAn, u"TiskPnAn"_s, on);
}

// Changes the values in memory only. RunNastaveni writes WorkDir to the settings after the dialog
// was accepted.
void T_MainKalorix::wWorkDir(const QString& folder)
{
    WorkDir = folder;
    fLastOpenFolder = folder;
}

void T_MainKalorix::Vypocet()
{
    // Without an active calculation window nothing happens; other open windows are not
    // recalculated.
    if (CalcWindow* c = ActiveCalcWindow())
        c->RunVypocet();
}

// A section that is absent or empty yields the built-in wording which ReadPrintOptions puts in
// TextProCSN730834.
QStringList T_MainKalorix::Text0834() const
{
    QStringList text;
    _Ini().ReadStrings(u"Text pro ČSN 73 0834 skupina I"_s, text);
    return text.isEmpty() ? TextProCSN730834 : text;
}

} // namespace kx
