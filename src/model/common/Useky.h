#pragma once

#include "model/base/Seznam.h"
#include "model/base/WindowInterfaces.h"

#include <QString>
#include <QStringList>

namespace kx {

class tMistnosti;

// The rooms of the calculation window.
class tMistnosti : public tSeznam1
{
public:
    tMistnosti(IListOwner* iOwner, IUsekyWindow* iWindow, const QString& iSection, const QString& iName1,
               const QString& iName2, tDataFile* iData, tNewPol iNewPol, IListBoxView* iJLB);

    QString NadpisNewPol() const override;
    QString PopisNewPol() const override;
    void PastePol(const QStringList& S) override;

    tPol* AktMistnost() const { return AktPol(); }
    tPol* rMistnost(int index) const { return Items()[index].object; }

    // A pasted room is not added to the current compartment.
    bool NePriraditMistnost = false;

private:
    IUsekyWindow* fWindow;
};

// The fire compartments of the calculation window.
class tUseky : public tSeznam1
{
public:
    tUseky(IListOwner* iOwner, IUsekyWindow* iWindow, tMistnosti* iMistnosti, const QString& iSection,
           const QString& iName1, const QString& iName2, tDataFile* iData, tNewPol iNewPol, IListBoxView* iJLB);

    QString NadpisNewPol() const override;
    QString PopisNewPol() const override;
    void Write() override;
    void PastePol(const QStringList& S) override;

    tPol* AktUsek() const { return AktPol(); }
    tPol* GetUsek(int index) const { return rPol(index); }
    tPol* UsekByGUID(const QString& guid) const;
    int IndexOfGUID(const QString& guid) const;
    tPol* UsekByName(const QString& text) const;
    // The level for constructions of the higher of two compartments: an empty GUID, or a second
    // GUID equal to the first, counts as missing; one found gives its level, none 0.
    int MaxSPB(const QString& GUID1, const QString& GUID2) const;
    bool CopyMistnosti() const { return fWindow && fWindow->CopyMistnosti(); }
    tMistnosti* MistnostI() const { return fMistnosti; }
    // Every item shows its compartment's plain name, or its visible name (with its building when
    // the construction has several).
    void ShowNames(bool plain);

private:
    IUsekyWindow* fWindow;
    tMistnosti* fMistnosti;
};

} // namespace kx
