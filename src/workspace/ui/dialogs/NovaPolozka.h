#pragma once

#include "core/ui/HelpDialog.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kx {

class TCopyFlag;

// The name of a new member of an object list. Outside a paste the name can be composed from a
// mask of parts (type, floor, numbers, variant, name), remembered per title in the settings;
// within a paste ("series") the parts are hidden and the user may name the rest without asking.
class T_NovaPolozka : public T_HelpDialog
{
    Q_OBJECT
public:
    T_NovaPolozka(const QString& title, const QString& prompt, bool series, TCopyFlag* copy,
                  QWidget* parent = nullptr);

    // Shows the dialog on the proposed name; on OK the name holds the entered one and, in series
    // mode, series whether the rest is named without asking.
    bool Execute(QString& name, bool& series);
    // The name composed from the mask and the parts.
    void Sloz();

    QLabel* Popis;
    QLineEdit* Polozka;
    QWidget* pnHelper;
    QComboBox* edTyp;
    QSpinBox* edPodlazi;
    QSpinBox* edCislo;
    QSpinBox* edCislo2;
    QComboBox* edVar;
    QComboBox* edNazev;
    QComboBox* edMaska;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QCheckBox* AutomatickyZvysovat;
    QCheckBox* Automat;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Nacti();
    void Uloz();
    void VlozDoMasky(const QString& caption);

    QString fTitle;
    bool fSeries;
    TCopyFlag* fCopy;
    QString fText;
    bool fNacitani = false;
};

// The naming dialog as the object lists ask for it: true on OK with the entered name; in a paste
// series returns whether the remaining members are named without asking.
bool Nova_Polozka(const QString& title, const QString& prompt, QString& name, bool& series, TCopyFlag* copy,
                  QWidget* parent = nullptr);

} // namespace kx
