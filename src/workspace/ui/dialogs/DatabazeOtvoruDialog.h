#pragma once

#include "core/ui/HelpDialog.h"
#include "model/ui/OtvorDialog.h"
#include "workspace/dialogs/DatabazeOtvoru.h"
#include "workspace/ui/dialogs/ColumnList.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace kx {

// The openings database dialog: picking, adding, copying, changing and removing the user's named
// openings. Lives for one call of an entry point below.
class T_DatabazeOtvoru : public T_HelpDialog
{
    Q_OBJECT
public:
    // Loads the file (seeded from seedFolder when missing) and the placement from the settings.
    T_DatabazeOtvoru(const QString& fileName, const QString& seedFolder, QWidget* parent = nullptr);
    ~T_DatabazeOtvoru() override;

    // The entry points' runs.
    QString RunVyber();
    void RunEdit();
    void RunPridej(const QString& value);

    // Adds an opening: with edit through the opening dialog from the start value, repeated while
    // it ends with "Další"; a name already held asks to overwrite.
    void Pridej(bool edit, const QString& start);
    void Uprav();
    void Odstran();
    // Writes the placement and, when changed and read whole, the file; a failure is said.
    void Zavri();

    tDatabazeOtvoru& Data() noexcept { return fData; }

    QString DBname;
    QString Value;
    bool inEdit = false;

    QLabel* pnNadpis;
    tColumnList* lbOtvory;
    QToolButton* sbAdd;
    QMenu* pmOtvory;
    QAction* miNovy;
    QAction* miKopie;
    QAction* miUpravit;
    QAction* miOdstranit;
    QMenu* miSloupce;
    QWidget* pnTlacitek;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void accept() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Naplnit(int select);
    int Selected() const;
    void EnableMenu();
    void SetColumns(int columns);
    void DoubleClick(const QPoint& pos);
    // The opening dialog on a value; false when cancelled.
    bool EditOtvor(QString& value, bool& dalsi);
    void SayReadError();

    tDatabazeOtvoru fData;
    bool fClosed = false;
};

// The database of the openings as the opening dialog and the main window reach it.
class tDatabazeOtvoruService : public IDatabazeOtvoru
{
public:
    // databaseDir: the database folder of the settings; seedFolder: where a first copy lies.
    tDatabazeOtvoruService(const QString& databaseDir, const QString& seedFolder);
    QString VyberOtvor() override;
    void PridejOtvor(const QString& value) override;
    void EditDatabazeOtvoru();
    QString FileName() const { return fFileName; }

private:
    QString fFileName;
    QString fSeedFolder;
};

} // namespace kx
