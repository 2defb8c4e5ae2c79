#pragma once

#include "core/ui/HelpDialog.h"

#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kx {

class TEditN;
class T_Obsah;
class T_Obsah45;
class T_Osoba;
class tDataFile;

// A room or compartment described by a list of records kept in one key of its section: the
// list, a drop-down to add, change and remove records through the record's own dialog, and
// the results computed from the list.
class tSeznamDialog : public T_HelpDialog
{
    Q_OBJECT
public:
    tSeznamDialog(tDataFile& data, const QString& section, const QString& key, QWidget* parent);

    // Reads the list; when it is empty asks for a first record at once; shows the dialog. On OK
    // the list is written back under the key.
    bool Execute();
    // Reads the list from the section and shows it with its results, without asking or showing
    // the dialog.
    void Nacti();

    QStringList Values() const { return fValues; }
    void Novy();
    void Zmen();
    void Odstran();

    QLabel* lbNadpis;
    QListWidget* lbSeznam;
    QToolButton* sbNovy;
    QMenu* pmSeznam;
    QAction* miNovy;
    QAction* miZmen;
    QAction* miOdstran;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    // The menu captions and the list's label.
    void SetCaptions(const QString& nadpis, const QString& novy, const QString& zmen, const QString& odstran);
    // Where the results go, below the list.
    void AddResult(QWidget* w);
    // The record dialog for a new record (value empty) or a given one; false when cancelled,
    // dalsi when it ended with "Další".
    virtual bool Zaznam(QString& value, bool& dalsi) = 0;
    virtual QString Nazev(const QString& value) const = 0;
    virtual void Spocti() = 0;
    virtual void Zapis() {}
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    tDataFile& fData;
    QString fSection;
    QString fKey;
    QStringList fValues;
    bool fKeys = true;  // Insert and Delete on the list

private:
    void Naplnit(int select);
    int Selected() const;
    void EnableMenu();
    QVBoxLayout* fResults = nullptr;
};

class T_ZadaniOsob : public tSeznamDialog
{
    Q_OBJECT
public:
    T_ZadaniOsob(int norma, tDataFile& data, const QString& section, double plocha, QWidget* parent = nullptr);
    int Celkem() const;

    QCheckBox* cbZvysit;
    TEditN* eCelkem;
    T_Osoba* Osoba;

protected:
    bool Zaznam(QString& value, bool& dalsi) override;
    QString Nazev(const QString& value) const override;
    void Spocti() override;

private:
    double fPlocha;
};

class T_ZadaniObsahu : public tSeznamDialog
{
    Q_OBJECT
public:
    T_ZadaniObsahu(int rodina, int norma, tDataFile& data, const QString& section, double Sm, double Hsc,
                   QWidget* parent = nullptr);

    double pnValue() const;
    double anValue() const;
    double Vp() const noexcept { return fVp; }

    TEditN* pn;
    TEditN* an;
    T_Obsah* Obsah;

protected:
    bool Zaznam(QString& value, bool& dalsi) override;
    QString Nazev(const QString& value) const override;
    void Spocti() override;
    void Zapis() override;

private:
    int fRodina;
    int fNorma;
    double fSm;
    double fHsc;
    double fVp = 0;
    QString fQ45vyp;
};

class T_ZadaniObsahu45 : public tSeznamDialog
{
    Q_OBJECT
public:
    T_ZadaniObsahu45(tDataFile& data, const QString& section, QWidget* parent = nullptr);

    double QValue() const;
    double PlochaValue() const;
    double Pocatecni() const noexcept { return fPocatecni; }

    TEditN* Plocha;
    TEditN* Q;
    T_Obsah45* Obsah;

protected:
    bool Zaznam(QString& value, bool& dalsi) override;
    QString Nazev(const QString& value) const override;
    void Spocti() override;

private:
    bool fPrvni = true;
    double fPocatecni = 0;
};

// The editor's entries. Each shows its dialog modally on the section of the document.
bool Zadani_Osob(int norma, tDataFile& data, const QString& section, int& osoby, double plocha);
bool Zadani_Obsahu(int rodina, int norma, tDataFile& data, double& pn, double& an, double& Vp, double Sm,
                   double Hsc, const QString& section);
bool Zadani_Obsahu45(tDataFile& data, double& Q, double& plocha, double& pocatecni, const QString& section);

} // namespace kx
