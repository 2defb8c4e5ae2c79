#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QWidget;

namespace kx {

class T_Vypocet;
class TEditN;
class tOdstupyPage;

// The fire load or duration of a distance: a check "from the calculation" with its number (and,
// in the ČSN 73 0804 family, the choice between τe and τem). While the check is on the number
// shows the compartment's value and is not stored.
struct tZVypoctu
{
    QCheckBox* C = nullptr;
    TEditN* E = nullptr;
    QComboBox* X = nullptr;
};

// The distance inputs of the ČSN 73 0802 family: the fire load pvyp of the building-object and
// of the heat-flux sub-pages.
class tOdstupy02 : public QObject
{
    Q_OBJECT
public:
    tOdstupy02(T_Vypocet& editor, tOdstupyPage& page);

    // The pair's rule; focus: the user clicked the check, the number takes the focus.
    void Pvyp(const tZVypoctu& pair, bool focus);
    // The heat flux of the fully open area from the fire load shown.
    void TepelnyTok();
    // The distance page is shown: both pairs again, then the distance calculated.
    void UpdatePage();

    tZVypoctu StObjekt;
    tZVypoctu TepVyk;

private:
    T_Vypocet& fEditor;
    tOdstupyPage& fPage;
};

// The distance inputs of the ČSN 73 0804 family: the fire duration τe of the building-object,
// storage and heat-flux sub-pages and the storage inputs, one panel moved between the free store
// and the open technical equipment.
class tOdstupy04 : public QObject
{
    Q_OBJECT
public:
    tOdstupy04(T_Vypocet& editor, tOdstupyPage& page);

    void SetTau(const tZVypoctu& triple, bool focus);
    void TepelnyTok();
    void UpdatePage();

    tZVypoctu StObjekt;
    tZVypoctu Sklad;
    tZVypoctu TepVyk;
    QWidget* pnSklad = nullptr;
    TEditN *HU1 = nullptr, *L1 = nullptr;
    QGroupBox *ZvyseniHu = nullptr, *PodilPo = nullptr;

private:
    tZVypoctu Trojice(QWidget* parent, const QString& check, const QString& number, const QString& choice,
                      double value);
    T_Vypocet& fEditor;
    tOdstupyPage& fPage;
};

} // namespace kx
