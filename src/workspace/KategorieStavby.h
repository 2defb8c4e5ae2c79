#pragma once

#include <QString>

namespace kx {

class tPol;

// The facts that decide a building's fire-safety category, as the building stores them. An
// empty numeric field counts as 0, whether it holds a whole or a real number.
struct tKategorieVstupy
{
    bool StavbaKategorie0 = false;
    double VyskaStavby = 0;
    int UzPodl = 0, NadPodl = 0;
    double SvVyskaPodlazi = 0, ZastPlochaStavby = 0;
    int NavrhPocetOsob = 0;
    bool ProVerejnost = false, keSpanku = false;
    int PocetUbOsob = 0;
    bool SAsistenci = false;
    int PocetAsOsob = 0;
    bool PobytVPodzemi = false, JenBydleni = false, KulturniPamatka = false;
    bool HorlaveKapaliny = false;
    double MnozstviKapaliny = 0;
    bool HorlavePlyny = false;
    double objemPlynu = 0;
    bool ZasobnikPlynu = false;
    double objemZasobniku = 0;
    bool Pyrotechnika = false, Toxicita = false;
    int TypToxicity = 0;
    double MnozstviToxicLatek = 0;
    bool StalyUkryt = false, SkladovaciNadrze = false;
    double VelikostSkladovaciNadrze = 0;
    bool Tunel = false;
    double DelkaTunelu = 0;
    bool Metro = false, SkladStreliva = false;
    int MnozstviStreliva = 0;
    bool Vybusniny = false, SplnujePar7o2a = false, ZdrojVody = false, PristupKomunikace = false;

    // The inputs from the building's section.
    static tKategorieVstupy Read(tPol& budova);
};

// The category (1 "0", 2 "I", 3 "II", 4 "III") and the class of use (6 none, 7 to 11 first to fifth).
struct tKategorie
{
    int kategorie = 0;
    int trida = 0;

    QString KatStavby() const;
    QString TridaStavby() const;
    // "K" with the category, then " T" and the class number for the classes 7 to 11.
    QString Kategorie() const;
    QString KategorieStavby() const;
    // What the category means for the fire-safety report.
    QString Popis() const;
    // The text of the category label.
    QString Label() const;
};

tKategorie VypocetKategorie(const tKategorieVstupy& v);

// What the categories and the classes of use mean, one line each, for the page's "i" button.
QString KategorieInformace();

// Calculates the category of the building and stores its result keys in the building's section;
// the label text, or the message of a failure (the stored results then keep their values).
QString VypocetKategorieStavby(tPol& budova);

} // namespace kx
