#pragma once

#include "core/ui/HelpDialog.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

class QComboBox;
class QPushButton;

namespace kx {

// The kind and the name of a new variant of a compartment (separation distances; the two
// descendants serve escape routes and smoke venting). Only the kinds the family allows are
// offered; the proposed name is unique; picking a room from the name list with Ctrl or Shift held,
// or after a typed comma, adds it to the name.
class T_VariantaOdstupu : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_VariantaOdstupu(QWidget* parent = nullptr);

    // The kinds allowed (indices into AllVar), the existing names (OK refuses one of them and, on
    // OK, the new name is appended to them) and the room names offered as names.
    bool Execute(const std::set<int>& allowed, QStringList& existing, const QStringList& rooms);
    QString rNazev() const;
    // The kind's index in AllVar, whatever subset was offered; -1 without a choice.
    int rTyp() const;

    // A room of the name list was picked; pridat as with Ctrl or Shift held.
    void VyberMistnost(int index, bool pridat);

    // The full kind list; the editor's kind drop-downs show it too.
    QStringList AllVar;
    QComboBox* edTyp;
    QComboBox* edNazev;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    T_VariantaOdstupu(const QString& caption, const QStringList& kinds, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void TypChange();
    void NazevChange();
    void SetNazev(const QString& name);

    QStringList* W = nullptr;
    QString FItem;
    QString FText;
    std::vector<int> fNabidka;  // offered item -> AllVar index
};

class T_VariantaCesty : public T_VariantaOdstupu
{
    Q_OBJECT
public:
    explicit T_VariantaCesty(QWidget* parent = nullptr);
};

class T_VariantaVetrani : public T_VariantaOdstupu
{
    Q_OBJECT
public:
    explicit T_VariantaVetrani(QWidget* parent = nullptr);
};

// The kind lists of the three forms.
const QStringList& DruhyOdstupu();
const QStringList& DruhyCesty();
const QStringList& DruhyVetrani();

} // namespace kx
