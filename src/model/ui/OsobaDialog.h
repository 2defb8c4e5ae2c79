#pragma once

#include "core/ui/HelpDialog.h"
#include "standards/TablePicking.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kx {

class TEditN;
class TTabFile;

// Runs the table picker; replaceable so that the dialogs can be driven without a modal picker.
using TablePickerFn = std::function<bool(const TTabFile&, RResult&, QStringList&)>;

// Opens the main window's calculator (Ctrl+K in the entry dialogs); set by the main window.
extern std::function<void()> OpenCalculator;

// The buttons of the entry dialogs: OK (default), "Storno" and "Další" (OK and add another,
// result EntryRetry), connected to close the dialog.
inline constexpr int EntryRetry = 4;
struct EntryButtons
{
    QPushButton* ok;
    QPushButton* storno;
    QPushButton* dalsi;
};
// Also gives the dialog its Ctrl+K.
EntryButtons MakeEntryButtons(QDialog* dialog);
// The row of the buttons at the right, an optional extra button at the left.
QHBoxLayout* EntryButtonRow(const EntryButtons& b, QPushButton* extra = nullptr);

// The entry dialog of one persons entry of a room.
class T_Osoba : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_Osoba(QWidget* parent = nullptr);

    // iValue empty for a new entry; iOtvory the room's existing entries, iPlocha its floor area.
    // True when closed with OK or "Další" (result Retry).
    bool Execute(const QString& iValue, const QStringList& iOtvory, double iPlocha);
    // Fills the controls as Execute does, without showing the dialog.
    void Load(const QString& iValue, const QStringList& iOtvory, double iPlocha);
    QString Value() const;

    static constexpr int Retry = EntryRetry;

    TablePickerFn Picker;
    QString Popis;

    TEditN* Nazev;
    QComboBox* Typ;
    QToolButton* sbTabulka;
    TEditN* Plocha;
    TEditN* PlochaNO;
    TEditN* PocetOsob;
    TEditN* Koeficient;
    TEditN* VypPocetOsob;
    QPlainTextEdit* Tabulka;
    QPushButton* btOK;
    QPushButton* btStorno;
    QPushButton* btDalsi;

    void TypChange();
    void TypClick();
    void TabulkaClick();
    void Prepocet();

private:
    void EnableOk();
    void PlochaNOChange();
    void KoeficientChange();
    bool fLoading = false;
};

} // namespace kx
