#pragma once

#include "model/base/Vypocet.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace kx {

class T_MainVyp;
class tDataFile;
class tPol;

// The compartment and room editor of one family of standards, made by its window on first need.
// The editor's pages come with their own work; until then the editor is an honest empty page
// that says which standard it would edit, and it makes the objects of its family.
class T_Vypocet : public QWidget, public IVypocet
{
    Q_OBJECT

public:
    T_Vypocet(T_MainVyp* owner, int family);
    ~T_Vypocet() override;

    // 2: the ČSN 73 0802 family, 4: the ČSN 73 0804 family.
    int Rodina() const noexcept { return fRodina; }
    int rNorma() const noexcept { return fNorma; }
    // The standard the editor shows; runs SetNorma every time.
    void wNorma(int code);

    // Objects of the family under the editor's current standard.
    std::unique_ptr<tPol> NewUsek(const QString& name);
    std::unique_ptr<tPol> NewMistnost(const QString& name);

    // --- IVypocet ---
    IVypocet* Soused() override;
    IListOwner* ListOwner() override;
    tMistnosti* Mistnosti() override;
    tUseky* Useky() override;
    QList<tPol*> Budovy() override;
    void Modified() override;
    void ShowError(const QString& text, const QString& caption) override;
    void ProcessMessages() override;
    // A copied compartment takes its rooms along unless the window copies it without them.
    bool CopyMistnosti() override;
    // Whether the construction has several buildings (compartment names then name theirs).
    bool VicObjektu() override;

protected:
    virtual void SetNorma(int code);

private:
    T_MainVyp* fOwner;
    int fRodina;
    int fNorma;
    QLabel* fNote;
};

class T_Vypocet02 final : public T_Vypocet
{
    Q_OBJECT

public:
    explicit T_Vypocet02(T_MainVyp* owner);
};

class T_Vypocet04 final : public T_Vypocet
{
    Q_OBJECT

public:
    explicit T_Vypocet04(T_MainVyp* owner);
};

} // namespace kx
