#pragma once

#include "core/ui/HelpDialog.h"
#include "shell/NastaveniData.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolButton;

namespace kx {

class RichDocument;
class T_MainKalorix;
class TEditN;
class Tdm;
class TServerSettingsPage;

// The editor of the intro page of the report: edits the file modally; the template editor
// registers it. Without one the intro page can be loaded from a file but not edited.
using IntroPageEditor = std::function<void(const QString& fileName)>;
void SetIntroPageEditor(IntroPageEditor editor);

// The database repair run by "Oprava dat..."; the synchronisation registers it.
void SetDatabaseRepair(std::function<void()> repair);

// The program settings dialog: folders and start-up, the template generator and the intro page,
// the protocol's print options, the construction database's author and synchronisation options
// with its authors and hidden constructions, and the additional text for group I changes of
// buildings. OK stores into the program settings, the main window and the database; Storno
// stores nothing (a toggled "Aktivní" in the grids is kept: it is posted at once).
class T_Nastaveni : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_Nastaveni(T_MainKalorix& main, QWidget* parent = nullptr);
    ~T_Nastaveni() override;

    // Fills the controls, shows the dialog and applies the result; the dialog's result.
    int Execute();
    // The two halves of Execute (tests fill, act and apply without the modal loop).
    void Fill();
    void Apply(bool ok);

    // The default of the text page when its section is empty.
    QStringList DefaultText0834;
    // Tests answer the intro page's open dialog instead (empty: cancelled).
    std::function<QString()> PickIntroFile;

    bool dbChange = false;
    bool chSections = false;

    QTabWidget* pcNastaveni;
    // Program
    TEditN *edWorkDir, *edHistoryDir, *edReportDir, *edDirTemplate, *edDatabaseDir, *edTimer, *Zdrzeni, *edHistorie;
    QList<QRadioButton*> rgSpusteni;
    QComboBox* edAktualizace;
    // Šablona
    QTextEdit* rvUvod;
    QComboBox* cbVolbaStylu;
    QPushButton* btEditUvod;
    QToolButton* tbOpenUvod;
    QCheckBox *cbSpojovatSloupce, *cbCislovat, *cbMazat;
    // Tisk
    QCheckBox *cbMezivysledky, *AutoVystup, *HiQ, *cbTiskPnAn, *cbTiskCSN, *cbTiskProg, *cbFullSPB, *cbTiskEx;
    QSlider *edHlav, *edPatic;
    QLineEdit *edHlavL, *edHlavP, *edPaticL, *edPaticP;
    QToolButton *sbMakroH, *sbMakroP;
    QMenu* MacroMenu;
    QSpinBox *edTop, *edBottom, *edLeft, *edRight;
    // Databáze
    QTabWidget* PageControl1;
    QLineEdit *edIDautora, *edName, *edPhone, *edEmail;
    QComboBox *cbUpravy, *cbRunUpdate, *cbTypUpdate, *cbComunity, *cbNewAuthor;
    QSpinBox* edInterval;
    QPushButton* btOprava;
    QTableView *grAutori, *grSkryte;
    QPlainTextEdit* mmLog;
    TServerSettingsPage* fServerPage = nullptr;
    // Texty
    QPlainTextEdit* CSN730834I;

    QWidget *tsProgram, *tsGenerator, *tsTisky, *tsDatabase, *tsTexty;

    void RunEditUvod(bool store);
    void OpenUvod();
    void Oprava();
    void ApplyEnabling();

private:
    class Grid;
    QWidget* MakeProgramPage();
    QWidget* MakeGeneratorPage();
    QWidget* MakePrintPage();
    QWidget* MakeDatabasePage();
    QWidget* MakeTextPage();
    TEditN* FolderEdit(QWidget* parent, const QString& name, const QString& caption, const QString& picker,
                       bool templates = false);
    void PageShown(QWidget* page);
    void PreviewUvod();
    void RefreshTables();
    void UpdateMacroButtons(QWidget* focused);
    void InsertMacroInto(QLineEdit* edit, const QString& macro);
    Tdm* Database() const;

    T_MainKalorix& fMain;
    std::unique_ptr<RichDocument> fUvod;
    std::unique_ptr<Grid> fAutori, fSkryte;
    QPointer<QLineEdit> fMacroTarget;
    AuthorSettings fAuthor;
    int fHintAtStart = 0;
    int fVolbaAtStart = -1;
    bool fTextModified = false;
    bool fFilled = false;
};

// The main window's command: the dialog on the page last used.
void RunNastaveni(T_MainKalorix& main);

} // namespace kx
