#pragma once

#include "core/richtext/Tisk.h"
#include "model/base/WindowInterfaces.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kx {

class tPol;

// The standards a value is listed for (codes 2..45; larger codes are never members).
class tProNormy
{
public:
    tProNormy() = default;
    tProNormy(std::initializer_list<int> codes)
    {
        for (int c : codes)
            Include(c);
    }
    void Include(int code)
    {
        if (code >= 0 && code <= 47)
            fBits |= std::uint64_t{1} << code;
    }
    bool Contains(int code) const noexcept { return code >= 0 && code <= 47 && (fBits >> code) & 1U; }

private:
    std::uint64_t fBits = 0;
};

// Value of a custom print object, given by the editor.
using tPrintCust = std::function<QString(tPol&)>;

// One value that an object's protocol lists.
class tPrintObj
{
public:
    tPrintObj(const QString& iName, const QString& iLongPopis, const QString& iShortPopis, const QString& iRozmer,
              std::uint8_t iTab, const IPrintControl* iCtrl, tPrintCust iPrint, tProNormy iProNormy,
              TTabAlignment iAlign);

    QString Value(tPol& Pol, const QString& aFormat = QString()) const;

    tProNormy ProNormy;
    const IPrintControl* Ctrl = nullptr;
    QString Rozmer;
    QString LongPopis;
    QString ShortPopis;
    QString Name;
    tPrintCtrl Typ = pcNone;
    std::uint8_t Tab = 0;
    TTabAlignment Align = tbaLeft;
    tPrintCust cPrint;
};

// The print objects of one object kind, in the editor's order; it owns them.
class tPrintObjects
{
public:
    qsizetype Count() const noexcept { return static_cast<qsizetype>(fItems.size()); }
    const tPrintObj& operator[](qsizetype i) const { return *fItems.at(static_cast<size_t>(i)); }
    const tPrintObj* Find(const QString& name) const;
    void Add(std::unique_ptr<tPrintObj> po) { fItems.push_back(std::move(po)); }
    void Clear() { fItems.clear(); }
    // Moves the entry of that name (compared without case) to the position, -1 being the last;
    // nothing happens for a name not in the list or a position not below the count.
    void Move(const QString& name, qsizetype position);

private:
    std::vector<std::unique_ptr<tPrintObj>> fItems;
};

void AddPrintObject(tPrintObjects& PO, const QString& iName, const QString& iLongPopis, const QString& iShortPopis,
                    const QString& iRozmer, std::uint8_t iTab, const IPrintControl* iControl, tProNormy iProNormy,
                    TTabAlignment iAlign = tbaLeft);
void AddCustomObject(tPrintObjects& PO, const QString& iName, const QString& iLongPopis, const QString& iShortPopis,
                     const QString& iRozmer, std::uint8_t iTab, tPrintCust iPrint, tProNormy iProNormy,
                     TTabAlignment iAlign = tbaLeft);

// Lower case of a caption unless it is an abbreviation (see the print objects' values).
QString LowerCaption(const QString& s);

} // namespace kx
