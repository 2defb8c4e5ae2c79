#pragma once

#include "model/base/Objekty.h"
#include "model/common/Varianta.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kx {

class tVarCesty;

// Escape-route width in metres for a number of exit units.
double SirkaUnikoveCesty(double PocetUnikovychPruhu);

class tCesta;

// A segment of an escape route: a corridor, a staircase, a part of a protected route. Its section
// is the route's path followed by its own GUID (four GUIDs: compartment, variant, route, segment).
class tUsekCesty : public tPolozka
{
    Q_OBJECT
public:
    // iCesta: the owning route (not owned); iPrintObjects: the editor's segment print list
    // ("PrintUsekCesty"); iCtrl: the segment panel ("pnCesta").
    tUsekCesty(const QString& iName, tCesta* iCesta, const tPrintObjects* iPrintObjects, tDataFile* iData,
               std::initializer_list<IEditorPanel*> iCtrl);

    tCesta* Cesta() const { return fCesta; }
    // Makes the segment page visible.
    void Show() override;
    // The base segment calculation. It keeps the segment's error state and raises the calculation
    // error instead: the route stores segment errors as its own.
    void Vypocet() override;
    QString GetResult() override { return ErrorStr(); }

    // The results the calculation leaves in the segment's section, written once when it ends
    // (ZapisVysledky): those it did not reach keep their starting values. Each line's value
    // changes only when the result does, and the lines stand in the order they always did.
    struct tVysledky
    {
        bool zapsat = false;
        double MaxDelka = 0;
        double MinSirka = 0;
        QString Vyhovuje;
        std::optional<double> te;
        std::optional<double> tu;
    };
    tVysledky Vysledky;
    // Writes what waits, now.
    void ZapisVysledky();

    int UnikPo = 0;
    double SirkaCesty = 0;
    double SklonSchodu = 0;
    double Tu = 0;
    double Upoz = 0;
    double Usk = 0;

protected:
    // The segment's values; raises the calculation error. Writes nothing: Vypocet writes the
    // results, or leaves them to the route calculating it.
    virtual void Spocti();
    // The name of the evacuation time's result.
    virtual QString KlicTu() const;

private:
    tCesta* fCesta = nullptr;
};

// An escape route of a route variant; its items are the segments (list keys "Cesty"/"Cesta" of
// its section). The per-standard routes override Spocti, InitS1S2S3, PocetCest, MezDelka and the
// segment factory CreatePol, calling the base calculation first.
class tCesta : public tVarianta
{
    Q_OBJECT
public:
    // iVarianta: the route variant (its section holds "TypCesty"; not owned, not null); the
    // compartment is the variant's. iPrintObjects: the route print list of the editor;
    // iCtrl: the route panels ("pnUnikCesta", "pcCestyExt").
    tCesta(const QString& iName, tVarCesty* iVarianta, const tPrintObjects* iPrintObjects, tDataFile* iData,
           std::initializer_list<IEditorPanel*> iCtrl);
    ~tCesta() override;

    void SetVerze(int V) override;
    // Reads, then shows the segment page only when the route has segments.
    void Read() override;
    void Vypocet() override;
    QString GetResult() override;

    tVarCesty* Varianta() const { return fVarianta; }
    // The variant's routes, this one included once it is listed.
    QList<tCesta*> Cesty() const;
    int TypCesty();
    bool Nechranena();
    bool CastChranena();
    bool Chranena();
    bool Soucasny();
    int ProvedeniUseku();
    int PocetUseku() const { return PocetPolozek(); }
    double DelkaCesty();
    int PocetOsob();
    // Every other route of the variant that is executed as divided gets 0.
    void ZrusRozdelenou();
    // A ČSN 73 0834 compartment (codes 342, 344).
    bool Je0834() const;

    tUsekCesty* UsekCesty(int i) const;
    QList<tUsekCesty*> UsekyCesty() const;
    // A new segment appended to the route.
    tUsekCesty& PridejUsek(const QString& name);

    std::unique_ptr<tSeznam2> CreateSeznam() override;
    // The factory of one segment.
    std::unique_ptr<tPol> CreatePol(const QString& name) override;

    virtual int PocetCest();
    virtual double MezDelka() { return 0; }
    virtual void InitS1S2S3() {}
    // While the route calculates, its segments leave their results to it.
    bool ZapisujeUseky() const { return fZapisujeUseky; }

    double E1 = 0, E2 = 0, E3 = 0;
    double S1 = 0, S2 = 0, S3 = 0;
    double MinPocetPruhu = 0;
    double MinSirkaCesty = 0;
    double MezDelkaCesty = 0;
    double Te = 0;
    double Tu = 0;
    double skPocetPruhu = 0;
    double skSirkaCesty = 0;
    double SkDelkaCesty = 0;

protected:
    // The route calculation; raises ECalcError.
    virtual void Spocti();

    // The route's results, written once when its calculation ends, as tUsekCesty::tVysledky.
    // They wait from the start of tCesta::Spocti on: a route that stops before writes none.
    struct tVysledky
    {
        bool zapsat = false;
        double SirkaCesty = 0;
        double DelkaCesty = 0;
        // Empty when no limit length applies.
        std::optional<double> MaxDelka = 0.0;
        double MinSirka = 0;
        QString Vyhovuje;
        // Of the time-based method.
        std::optional<double> Tu;
        std::optional<double> Tumax;
    };
    tVysledky fVysledky;
    // Writes the route's results and its segments' that wait; then nothing waits.
    void ZapisVysledky();

private:
    tVarCesty* fVarianta = nullptr;
    bool fZapisujeUseky = false;
};

// Escape-route variant: its items are routes. The kinds of variant are made by the compartment's
// factories (CreateVarCesty, CreateVarOdstupu, CreateVarVetrani) with the editor's variant print
// list and panels; per-standard variants override CreatePol to make their own items.
class tVarCesty : public tVarianta
{
    Q_OBJECT
public:
    tVarCesty(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
              std::initializer_list<IEditorPanel*> iCtrl);

    void Read() override;
    std::unique_ptr<tSeznam2> CreateSeznam() override;
    std::unique_ptr<tPol> CreatePol(const QString& name) override;
    bool Tisknout() override { return true; }
    void BeginShortPrint(tTisk& Prn) override;
    void ShortPrint(tTisk& Prn) override;

    // The routes, in order; route by index, null past the end.
    QList<tCesta*> Cesty() const;
    tCesta* Cesta(int i) const;
    // Persons of all its routes.
    int PocetOsob();
    // Routes of a protected type.
    int PocetChranenychCest();
};

} // namespace kx
