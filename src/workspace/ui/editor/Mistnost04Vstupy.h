#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace kx {

class T_Vypocet;
class TEditN;
class tMistnostPanel;
struct tKlic;

// The room inputs of the ČSN 73 0804 family in the room panel: p1 and p2, kp1 and kp2 with their
// defaults, the state of the burning substances and the room's perimeter.
class tMistnost04Vstupy : public QWidget
{
    Q_OBJECT

public:
    tMistnost04Vstupy(T_Vypocet* editor, tMistnostPanel* panel);

    void SetNorma(int code);
    // 0 solid, 1 liquid, 2 gaseous substances.
    int HorLatky() const;
    // The substance panel is for rooms not given by their contents.
    void OnOffLatky();

    // The water-content dialog of kp1, given by its owner: (room section, kp1 out, text out) -> OK.
    std::function<bool(const QString& section, double& kp1, QString& popis)> fDialogKp1;

    TEditN* P1M;
    TEditN* P2M;
    QLabel* lbP1;
    QLabel* lbP2;
    QLabel* lbPoznamka45;
    QCheckBox* Kp1Default;
    TEditN* KP1M;
    QCheckBox* Kp2Default;
    TEditN* KP2M;
    QGroupBox* pnLatky;
    QRadioButton* Pevne;
    QRadioButton* Kapalne;
    QRadioButton* Plynne;
    TEditN* Obvod;

private:
    void Kp1Click();
    void Kp2Click();
    void LatkaClick();
    void Typed(TEditN* edit, QCheckBox* byDefault, const QString& key);
    void DialogKp1();
    void TabulkaKP2();
    void TabulkaP1P2();
    QString RoomSection() const;
    // A stored kp of 0 means none: 1.
    double StoredKp(const tKlic& key) const;

    T_Vypocet* fEditor;
    tMistnostPanel* fPanel;
};

} // namespace kx
