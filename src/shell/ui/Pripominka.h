#pragma once

#include "shell/Pripominky.h"

#include "core/ui/HelpDialog.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kx {

// The remarks notebook "Poznámky k programu": the notes of section "Připomínky" of the program's
// settings, read when the window is made and written back when it goes, so notes saved before a
// Cancel are kept. In the maintainer mode ("WorkNote") notes can be marked resolved.
class T_Pripominka : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_Pripominka(QWidget* parent = nullptr);
    ~T_Pripominka() override;

    void ReadFrom(const QStringList& List) { ReadFromStrings(List, true); }
    void ReadFromStrings(const QStringList& List, bool Replace);
    QStringList WriteTo() const { return fNotes.WriteTo(); }

    void GoToPrip(int Index);
    void GoToNew() { GoToPrip(0); }
    void SavePrip();

    // Shows the notebook modally.
    int AddPrip();
    // The notes files through their dialogs; the ...File(name) forms do the work without them.
    // Raise EFileError when the file cannot be read or written.
    void WriteToFile();
    void ReadFromFile();
    void AddFromFile();
    void WriteToFile(const QString& fileName);
    // Asks first; false (and nothing changed) on No.
    bool ReadFromFile(const QString& fileName);
    void AddFromFile(const QString& fileName);

    bool Zmena() const noexcept { return fZmena; }
    int CurrentIndex() const noexcept { return LastIndex; }
    const tPripominky& Notes() const noexcept { return fNotes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void Changed();
    void SetZmena(bool on);
    // Before another note is chosen: saves the changed note (an existing one after asking).
    void LeaveChanged();
    void HotovoClick(bool checked);
    void NewNote();
    QString OpenNotesFile(const QString& title);

    tPripominky fNotes;
    QComboBox* Popis = nullptr;
    QPlainTextEdit* Obsah = nullptr;
    QLabel* Datum = nullptr;
    QCheckBox* Hotovo = nullptr;
    QLabel* KdyHotovo = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btStorno = nullptr;

    bool ProMe = false;
    QString Verze;
    QPointer<QWidget> AC;
    int LastIndex = 0;
    bool fZmena = false;
    bool fNe = false;
};

// Each makes the notebook, runs one of its operations and releases it.
void AddPrip();
void WritePripToFile();
void ReadPripFromFile();
void AddPripFromFile();

} // namespace kx
