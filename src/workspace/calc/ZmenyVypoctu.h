#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace kx {

// The caption of the results toolbar once an input changed after the last protocol.
QString NeaktualniVypis();

// Change tracking of one calculation window: the nesting switch that suspends it while the
// program fills controls itself, the document-changed and out-of-date flags, and the delay timer
// that starts a recalculation once the inputs have been quiet.
class tZmenyVypoctu final : public QObject
{
    Q_OBJECT
public:
    explicit tZmenyVypoctu(QObject* parent = nullptr);

    void EditOff();
    void EditOn();
    bool inEdit() const noexcept { return fInEdit; }
    int ChangePoc() const noexcept { return fChangePoc; }

    bool Zmena() const noexcept { return fZmena; }
    // The writer with side effects: out-of-date flags (also for false, so a save leaves the
    // protocols out of date), the menu update, and for true the delay timer and the caption.
    void wZmena(bool value);
    // Text inputs of the construction data: the changed mark only, no recalculation.
    void wZmenaTxt(bool value);
    // The editors mark the document changed unconditionally.
    void SetZmenaFlag() { fZmena = true; }
    // The changed mark and the pending calculation of the protocol, put back as they were after
    // work that must change neither (an editor's page change), without the writer's effects.
    struct tStav
    {
        bool zmena = false;
        bool zmVypoctu = false;
    };
    tStav Stav() const noexcept { return {fZmena, zmVypoctu}; }
    void Obnov(const tStav& stav);

    // Restarts the delay timer.
    void StartVypocet();
    // The calculation the delay timer is waiting to start, started now (nothing when none waits).
    void DokonciVypocet();
    // After another compartment was selected.
    void StartZmenyUseku();
    void SetDelay(int ms) { fDelay = ms > 0 ? ms : 600; }
    int Delay() const noexcept { return fDelay; }
    const QTimer& TimerVypoctu() const noexcept { return fTimerVypoctu; }
    const QTimer& TimerZmenyUseku() const noexcept { return fTimerZmenyUseku; }

    bool zmVypoctu = false;
    bool zmVypoctuAll = false;
    bool zmVypoctuRpt = false;
    bool zmObjektu = false;
    bool inReport = false;

    // The window's side: the main window's menu update, the results toolbar caption, the timers.
    std::function<void()> OnUpdateMenu;
    std::function<void(const QString& caption)> OnCaption;
    std::function<void()> OnTimerVypoctu;
    std::function<void()> OnTimerZmenyUseku;

private:
    int fChangePoc = 0;
    bool fInEdit = false;
    bool fZmena = false;
    int fDelay = 600;
    QTimer fTimerVypoctu;
    QTimer fTimerZmenyUseku;
};

// EditOff for a block; EditOn also when the block throws.
class tEditOff
{
public:
    explicit tEditOff(tZmenyVypoctu& z) : fZ(z) { fZ.EditOff(); }
    ~tEditOff() { fZ.EditOn(); }
    tEditOff(const tEditOff&) = delete;
    tEditOff& operator=(const tEditOff&) = delete;

private:
    tZmenyVypoctu& fZ;
};

// What the delay timer calculates, by the window's main page and the editor's page.
enum KdoPocitat : unsigned {
    kpNic = 0,
    kpMistnost = 1,
    kpUsek = 2,
    kpCesta = 4,
    kpOdstup = 8,
    kpVetrani = 16,
    kpRun = 32,
};
// mainPage: 1 compartments, 2 rooms; editorPage the compartment editor's page; norma the editor's
// standard code; skupina34 the index of the change-group choice.
unsigned CoPocitat(int mainPage, int editorPage, bool mistnostiNaZalozce, int norma, int skupina34);

// The openings of a room summed: So the total area, Ho the area-weighted height (0 without area).
struct tSoucetOtvoru
{
    double So = 0;
    double Ho = 0;
};
struct tOtvorRozmer
{
    int n = 0;
    double S = 0;
    double h = 0;
};
tSoucetOtvoru SoucetOtvoru(const QList<tOtvorRozmer>& otvory);

} // namespace kx
