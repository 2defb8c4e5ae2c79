#pragma once

#include "core/ui/HelpDialog.h"
#include "database/EditRecRules.h"

#include <QByteArray>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTextEdit;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace kx {

class IniFile;
class RichDocument;
class Tdm;
class TLiteQuery;
class TLookupTables;

// What the record editor asks of the grid of the database window: whether its focused row can
// move, and the move (the edit data set follows the grid's row).
class IRecordNavigator
{
public:
    virtual ~IRecordNavigator() = default;
    virtual bool CanPrior() const = 0;
    virtual bool CanNext() const = 0;
    virtual void Prior() = 0;
    virtual void Next() = 0;
};

// A navigator over a data set itself (the constructions view of the module, whose moves the edit
// data set follows).
class TDataSetNavigator : public IRecordNavigator
{
public:
    explicit TDataSetNavigator(TLiteQuery& ds) : fDS(ds) {}
    bool CanPrior() const override;
    bool CanNext() const override;
    void Prior() override;
    void Next() override;

private:
    TLiteQuery& fDS;
};

// The dialog class an entry opens.
enum class TEditRecClass { EditRec, EditRecMini };

// Entries of the database window: each creates the dialog of the class, keeps the module marked as
// editing while it exists and frees it at the end. True when the dialog ended with OK while the
// record was still being edited (it was then saved once more); with false the caller need not
// refresh. NewRecord appends a record first, CopyRecord a copy of the current one.
// changed (when given) says whether the dialog wrote or deleted any construction.
bool EditRecord(Tdm& dm, TLiteQuery& ds, IRecordNavigator* dn, TEditRecClass cls, bool* changed = nullptr);
bool NewRecord(Tdm& dm, TLiteQuery& ds, IRecordNavigator* dn, TEditRecClass cls, bool* changed = nullptr);
bool CopyRecord(Tdm& dm, TLiteQuery& ds, IRecordNavigator* dn, TEditRecClass cls, bool* changed = nullptr);
// Plugs the three entries into the record commands of the database window (over the module of
// the run); they then answer true when a construction was written or deleted.
void RegisterRecordDialogs();

// How a link is opened (the desktop's handler; tests replace it).
std::function<void(const QString&)>& ShellOpenLink();

// A caption that opens a menu when clicked.
class TCaptionLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// The frame of the record editor: the fields of one construction of the edit data set, its
// commands, combo lists, usage combinations, stored layout and the lookup commands.
class TfrEditDB : public QWidget
{
    Q_OBJECT
public:
    explicit TfrEditDB(Tdm& dm, QWidget* parent = nullptr);
    ~TfrEditDB() override;

    void Init(TLiteQuery& ds, IRecordNavigator* dn);
    // Shows the current record (after every change of it).
    void Edit();
    bool Save();
    void Cancel();
    bool inEdit() const;
    // False when the action that leaves the record must end.
    bool CheckEdit(bool discard);
    void LoadConfig(IniFile* ini, const QString& keyID);
    void SaveConfig(IniFile* ini);
    bool isEditable(const TLiteQuery& ds) const;
    void ErrorNoEditable();
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const noexcept { return FReadOnly; }
    void SetRunRefresh(bool on) noexcept { fRunRefresh = on; }
    bool RunRefresh() const noexcept { return fRunRefresh; }
    void InitMezniStavy(bool uzaver);
    bool SaveLP();
    QByteArray SaveEditToStream();
    // The compact dialog's look: no "Edit" and "Popisy" bars, "Pohyb" with a copy command, no
    // certificate link, the minimum mark disabled, the text captioned "Popis".
    void SetCompact(bool compact);
    // The order of the last five items of the classification row as the full dialog has it.
    void SetFullOrder();

    // The layout: names of the items shown, in order; stored as text bytes.
    QByteArray LayoutStream() const;
    void SetLayoutStream(const QByteArray& stream);

    QAction* acOK = nullptr;
    QAction* acSave = nullptr;
    QAction* acSaveAndNew = nullptr;
    QAction* acCancelEdit = nullptr;
    QAction* acCancel = nullptr;
    QAction* acNew = nullptr;
    QAction* acNewCopy = nullptr;
    QAction* acDelete = nullptr;
    QAction* acPrev = nullptr;
    QAction* acNext = nullptr;
    QAction* acNewPopis = nullptr;
    QAction* acEditPopis = nullptr;
    QAction* acDelPopis = nullptr;
    QAction* acNewLP = nullptr;
    QAction* acEditLP = nullptr;
    QAction* acSaveLP = nullptr;
    QAction* acDelLP = nullptr;
    QAction* acNewVyrobce = nullptr;
    QAction* acEditVyrobce = nullptr;
    QAction* acDelVyrobce = nullptr;
    QAction* acWebVyrobce = nullptr;
    QAction* acAddDefinice = nullptr;
    QAction* acDelDefinice = nullptr;
    QAction* acListAdd = nullptr;
    QAction* acListDelete = nullptr;

    // The lookup commands.
    void NewPopis();
    void EditPopis();
    void DelPopis();
    // The new description's ID (0 when it is not found again); none when cancelled.
    std::optional<int> CreateNewLongPopis(const std::optional<QByteArray>& stream);
    void NewLP();
    void RenameLongPopis();
    void DelLP();
    void NewVyrobce();
    void EditVyrobce();
    void DelVyrobce();
    void WebVyrobce();
    // The usage combinations.
    void AddDefinice();
    void DelDefinice();
    void ChooseDefinice(const QString& name);
    QMenu* DefiniceMenu() const noexcept { return fDefMenu; }
    // The combo lists: the combo whose caption or keys asked.
    void AddToList(QComboBox* combo);
    void RemoveFromList(QComboBox* combo);
    void LayoutSaveDefault();
    void LayoutLoadDefault();
    void CustomizeLayout();

    bool LPChanged = false;
    // A construction was written or deleted since Init.
    bool DataChanged() const noexcept { return fDataChanged; }

signals:
    // The host ends its dialog: QDialog::Accepted or Rejected.
    void EndDialog(int result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* MakeCombo(const QString& name, bool editable);
    QWidget* Item(const QString& name, const QString& caption, QWidget* control, const QString& hint = QString());
    void BuildLayout();
    void ArrangeLayout();
    void BuildActions();
    void UpdateActions();
    void FillLookups();
    void FillLookup(QComboBox* combo, TLiteQuery& q, const QString& field);
    void SelectLookup(QComboBox* combo, const QVariant& id);
    void TakeNewLookup(const QString& field, QComboBox* combo, int id);
    void LoadRecordToControls();
    void LoadLongPopis();
    // Puts the record into its edit state (when it is not read-only); false when it cannot.
    bool StartEdit();
    void SetField(const QString& field, const QVariant& value);
    void TextChanged(const QString& field, QComboBox* combo, const QString& text);
    void UzaverChanged(bool uzaver);
    void KindChosen();
    void UsageTextChanged(const QString& text);
    void ChooseUsage();
    void AutoLongPopis();
    void ShowMaskState(QWidget* control, bool fits);
    void LoadDefinice();
    void AppendNew();
    void Move(bool next);
    bool Editing() const;
    int LookupId(const QString& field) const;
    bool Guard(int zdroj);

    Tdm& fDm;
    std::unique_ptr<TLookupTables> fTables;
    TLiteQuery* fDS = nullptr;
    IRecordNavigator* fDN = nullptr;
    QByteArray fStream;
    QComboBox* fEC = nullptr;
    bool fRunRefresh = false;
    IniFile* fini = nullptr;
    QString fKeyID;
    bool FReadOnly = false;
    bool fLoading = false;
    bool fCompact = false;
    bool fDataChanged = false;
    std::unique_ptr<TUsageDefinitions> fDefinice;

    QToolBar* fBarEdit = nullptr;
    QToolBar* fBarPohyb = nullptr;
    QToolBar* fBarPopisy = nullptr;
    QWidget* fLayoutHost = nullptr;
    QVBoxLayout* fRows = nullptr;
    QHash<QString, QWidget*> fItems;  // layout items by column name
    QStringList fOrder;               // the items in layout order, rows separated by "|"
    QStringList fHidden;

public:
    QComboBox *edNazev = nullptr, *edTyp = nullptr, *edVelikost = nullptr, *edKratkyPopis = nullptr,
              *edVyrobce = nullptr, *edPodklad = nullptr, *edCisloCertifikatu = nullptr, *edOdolnost = nullptr,
              *edMezniStavy = nullptr, *edDruhKonstrukce = nullptr, *edReakceNaPozar = nullptr,
              *edVyvinKoure = nullptr, *edHoriciKapky = nullptr, *edPodlaha = nullptr, *edStresniPlast = nullptr,
              *edKabely = nullptr, *edLongPopis = nullptr;
    QCheckBox *cbUzaver = nullptr, *cbJeMinOdolnost = nullptr;
    QLineEdit *edLzePouzitPro = nullptr, *edUrlCertifikatu = nullptr, *edPoznamka = nullptr;
    QToolButton *btPouziti = nullptr, *btDefinice = nullptr, *btUrl = nullptr;
    QDateEdit *edPlatnostCertifikatu = nullptr, *edZneplatneniCertifikatu = nullptr;
    QSpinBox* edIndexSireniPlamene = nullptr;
    QTextEdit* edLongPopisEx = nullptr;
    TCaptionLabel* lbLongPopisEx = nullptr;

private:
    RichDocument* fDoc = nullptr;
    QMenu* fDefMenu = nullptr;
    QList<QComboBox*> fListCombos;
};

// The dialog "Zadání požárních vlastností materiálu" over the frame.
class T_EditRec : public T_HelpDialog
{
    Q_OBJECT
public:
    T_EditRec(Tdm& dm, const QString& keyID = QString(), QWidget* parent = nullptr);
    ~T_EditRec() override;
    bool EditRecord(TLiteQuery& ds, IRecordNavigator* dn);
    TfrEditDB* frEditDB1 = nullptr;
    QString KeyID() const { return fKeyID; }

protected:
    void done(int r) override;
    bool CloseQuery();

    Tdm& fDm;
    QString fKeyID;
    TLiteQuery* aDS = nullptr;
    bool fEnding = false;
    bool fClosed = false;
    void Closing();
};

// The compact dialog of the pick mode with "&OK" and "Stor&no".
class T_EditRecMini : public T_EditRec
{
    Q_OBJECT
public:
    explicit T_EditRecMini(Tdm& dm, QWidget* parent = nullptr);
    QAction* acOkmini = nullptr;
    QWidget* pnButton = nullptr;
};

} // namespace kx
