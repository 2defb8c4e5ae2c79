/*
 * Builds the version and standards texts for the rest of the program to print.
 * SetProgramVersionTexts fills the two globals, which are empty strings until it has run.
 * NormyMessage joins the editions returned by VerzeNormy into one message, with lines separated by
 * carriage returns.
 */
#include "shell/AboutTexts.h"

#include "core/app/AppIdentity.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString TypProgramu;
QString VerzeProgramu;

QString VersionText(const QString& fileVersion)
{
    QString v = fileVersion;
    qsizetype first = 0;
    // "v1.2" becomes "1.2". Input without a digit is removed whole, so the result is then just
    // "verze ".
    while (first < v.size() && !v[first].isDigit())
        ++first;
    v.remove(0, first);
    while (v.endsWith(QChar(0)))
        v.chop(1);
    return u"verze "_s + v;
}

void SetProgramVersionTexts()
{
    TypProgramu = u"2025"_s;
    VerzeProgramu = VersionText(AppVersion(u"FileVersion"_s));
}

QString VerzeNormy(int code, const QString& Default)
{
    switch (code) {
    case 2: return u"ČSN 73 0802 vydání únor 2020"_s;
    case 4: return u"ČSN 73 0804 vydání únor 2020"_s;
    case 33: return u"ČSN 73 0833 vydání únor 2020"_s;
    case 34: return u"ČSN 73 0834 vydání březen 2011"_s;
    case 45: return u"ČSN 73 0845 vydání leden 2010"_s;
    case 0:
        return u"ČSN 73 0818 vydání červenec 1997, změna Z1 07/2002\rČSN 73 0824 vydání prosinec 1992\r"
               u"ČSN 73 0835 vydání únor 2020\rČSN 73 0873 vydání červen 2003\rČSN 73 0875 vydání duben 2011\r\r"
               u"Vyhláška MV č. 23/2008 Sb. vydání červenec 2008 (novela 268/2011 sbírky 9/2011)"_s;
    default: return Default;
    }
}

QString NormyMessage()
{
    QString s = u"Program byl vytvořen s použitím následujících verzí norem:\r\r"_s;
    // Code 0 is itself a block of several lines, so it is added after the loop, set off by an
    // empty line.
    for (int code : {2, 4, 33, 34, 45})
        s += VerzeNormy(code) + u'\r';
    s += u'\r' + VerzeNormy(0) + u'\r';
    return s;
}

} // namespace kx
