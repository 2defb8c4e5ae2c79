#pragma once

#include "core/ui/HelpDialog.h"
#include "model/ui/OsobaDialog.h"

#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kx {

class TEditN;

// The water-content dialog behind kp1: given the current water share, it returns kp1, the new
// water share and the hint of kp1; false when cancelled.
using Kp1DialogFn = std::function<bool(double procVody, double& kp1, double& noveProcVody, QString& hint)>;

// The entry dialog of one contents entry of a room; mode 2 (ČSN 73 0802) edits Am, mode 4
// (ČSN 73 0804) kp1 and kp2 in the same places.
class T_Obsah : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_Obsah(QWidget* parent = nullptr);

    bool Execute(const QString& iValue, int iNorma, int aNorma, const QStringList& iObsahy, double iHsc, double iSm);
    void Load(const QString& iValue, int iNorma, int aNorma, const QStringList& iObsahy, double iHsc, double iSm);
    QString Value() const;
    int HorLatkyIndex() const;
    void SetHorLatky(int i);

    static constexpr int Retry = EntryRetry;

    TablePickerFn Picker;
    Kp1DialogFn KoeficientKp1;

    TEditN* Nazev;
    QComboBox* Typ;
    TEditN* Hmotnost;
    TEditN* K;
    TEditN* M;
    TEditN* Plocha;
    TEditN* Am;
    TEditN* Kp2;
    QGroupBox* HorLatky;
    QRadioButton* rbLatka[3];
    QCheckBox* Kp1Default;
    QCheckBox* Kp2Default;
    QPlainTextEdit* Tabulka;
    QPushButton* btOK;
    QPushButton* btStorno;
    QPushButton* btDalsi;
    QPushButton* btPlocha;

    void KClick();
    void MClick();
    void AmClick();
    void Kp2Click();
    void PlochaClick();

private:
    void TypChange();
    void HorLatkyClick();
    void Kp1DefaultClick();
    void Kp2DefaultClick();
    void OkData();
    void SetQuiet(TEditN* e, double v);

    int fNorma = 2;
    double fHsc = 0;
    double fSm = 0;
    QString fKp1Text; // mode 2 passes kp1 through
    QString fAmText;  // mode 4 passes Am through
    QString fTabAm, fTabK, fTabM, fTabKp2;
    double fProcVody = 0;
    double fKp2T = 1;
    double fKp2K = 1;
    bool fQuiet = false;
};

// The entry dialog of one stored substance of a storage room.
class T_Obsah45 : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_Obsah45(QWidget* parent = nullptr);

    bool Execute(const QString& iValue, const QStringList& iObsahy);
    void Load(const QString& iValue, const QStringList& iObsahy);
    QString Value() const;

    static constexpr int Retry = EntryRetry;

    TablePickerFn Picker;

    TEditN* Nazev;
    TEditN* K;
    TEditN* M;
    TEditN* Plocha;
    QPushButton* btOK;
    QPushButton* btStorno;
    QPushButton* btDalsi;

    void KClick();
    void MClick();

private:
    void OkData();
    QString fTabK, fTabM;
};

} // namespace kx
