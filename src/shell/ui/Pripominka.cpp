/*
 * Shows and edits the remarks notes in a modal window that works on its own copy of the list. The
 * constructor loads the notes from the settings and GoToPrip puts one of them into the fields;
 * SavePrip carries the fields back into fNotes, and the destructor writes fNotes to the settings.
 * Row numbers of the title list equal indexes into fNotes.Notes, and index 0 is the entry for a
 * new note. LastIndex names the note on show, fZmena marks unsaved typing, and fNe silences the
 * change signals while the code itself fills the fields. The free functions at the end build a
 * notebook for a single operation.
 */
#include "shell/ui/Pripominka.h"

#include "core/settings/IniMain.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/MsgBox.h"
#include "shell/AboutTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The constructor reads and the destructor writes under this one name, so changing it would leave
// the notes already stored unread.
const QString Section = u"Připomínky"_s;
const QString Filter = u"Soubory s poznámkami (*.Pzn);;Všechny soubory (*.*)"_s;

// The title list, which lets the notebook save a changed note before the list opens.
class TitleBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> BeforePopup;

    void showPopup() override
    {
        // The hook runs before the base class opens the list, because saving refills the items;
        // the list then opens with the fresh titles.
        if (BeforePopup)
            BeforePopup();
        QComboBox::showPopup();
    }
};

// The fields have the tooltip background, white while they have the focus.
void SetFieldColour(QWidget* w, bool focused)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, focused ? QColor(Qt::white) : QApplication::palette().color(QPalette::ToolTipBase));
    w->setPalette(p);
}

} // namespace

T_Pripominka::T_Pripominka(QWidget* parent)
    : T_HelpDialog(parent)
{
    setObjectName(u"_Pripominka"_s);
    setWindowTitle(u"Poznámky k programu"_s);
    fCentreOnShow = false;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* box = new TitleBox(this);
    box->BeforePopup = [this] { LeaveChanged(); };
    Popis = box;
    Popis->setObjectName(u"Popis"_s);
    Popis->setEditable(true);
    // Enter in the title must not add a row: rows come from FillList alone, which keeps each row
    // number equal to its note's index.
    Popis->setInsertPolicy(QComboBox::NoInsert);
    Popis->setMaxVisibleItems(14);
    Popis->setToolTip(u"Vložte krátký popis vaší připomínky k programu"_s);
    // The line edit inside the editable combo receives the focus events, while keys may be seen on
    // either object, so both are watched.
    Popis->lineEdit()->installEventFilter(this);
    Popis->installEventFilter(this);

    Obsah = new QPlainTextEdit(this);
    Obsah->setObjectName(u"Obsah"_s);
    Obsah->setToolTip(u"Zde můžete svou připomínku rozvést"_s);
    Obsah->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Obsah->installEventFilter(this);
    // No focus event has arrived yet, so the resting colour is set by hand here.
    SetFieldColour(Popis, false);
    SetFieldColour(Obsah, false);

    auto* lPopis = new QLabel(u"&Popis:"_s, this);
    lPopis->setBuddy(Popis);
    auto* lObsah = new QLabel(u"Obs&ah:"_s, this);
    lObsah->setBuddy(Obsah);
    Datum = new QLabel(this);
    Datum->setObjectName(u"Datum"_s);
    Datum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Hotovo = new QCheckBox(u"&vyřešeno"_s, this);
    Hotovo->setObjectName(u"Hotovo"_s);
    KdyHotovo = new QLabel(this);
    KdyHotovo->setObjectName(u"KdyHotovo"_s);
    btOK = new QPushButton(u"&OK"_s, this);
    btOK->setObjectName(u"btOK"_s);
    btOK->setToolTip(u"Uložení připomínky"_s);
    btOK->setDefault(true);
    btOK->setEnabled(false);
    btStorno = new QPushButton(u"Storno"_s, this);
    btStorno->setObjectName(u"btStorno"_s);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lPopis, 0, 0);
    grid->addWidget(Popis, 0, 1, 1, 2);
    grid->addWidget(lObsah, 1, 0, Qt::AlignTop);
    grid->addWidget(Obsah, 1, 1, 1, 2);
    grid->addWidget(Hotovo, 2, 1);
    grid->addWidget(Datum, 2, 2);
    grid->addWidget(KdyHotovo, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    resize(520, 360);

    auto* acNew = new QAction(u"&Nová poznámka"_s, this);
    acNew->setObjectName(u"acNovaPoznamka"_s);
    acNew->setShortcut(QKeySequence(u"Ctrl+N"_s));
    acNew->setStatusTip(u"Uloží aktuální poznámku a vytvoří novou"_s);
    connect(acNew, &QAction::triggered, this, &T_Pripominka::NewNote);
    auto* acSave = new QAction(u"Uložit poznámku"_s, this);
    acSave->setObjectName(u"acUlozitPoznamku"_s);
    acSave->setShortcut(QKeySequence(u"Ctrl+S"_s));
    acSave->setStatusTip(u"Uloží aktuální poznámku"_s);
    connect(acSave, &QAction::triggered, this, &T_Pripominka::SavePrip);
    for (QAction* a : {acNew, acSave}) {
        // With the window context the shortcuts work whichever field of the notebook has the
        // focus.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(Popis, &QComboBox::editTextChanged, this, &T_Pripominka::Changed);
    connect(Obsah, &QPlainTextEdit::textChanged, this, &T_Pripominka::Changed);
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so GoToPrip does not
    // call itself through this link. The clicked signal of the check box behaves the same way
    // towards setChecked.
    connect(Popis, &QComboBox::activated, this, &T_Pripominka::GoToPrip);
    connect(Hotovo, &QCheckBox::clicked, this, &T_Pripominka::HotovoClick);
    // OK stores the note in fNotes and closes; the settings are written later, by the destructor.
    connect(btOK, &QPushButton::clicked, this, [this] {
        SavePrip();
        accept();
    });
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);

    if (VerzeProgramu.isEmpty())
        SetProgramVersionTexts();
    // Drops the first word of the version text: "Abc 1.2 x" becomes "1.2 x".
    // SetProgramVersionTexts has to run first when the text is still empty.
    Verze = VerzeProgramu.section(u' ', 1);
    ReadForm(_Ini(), this);
    // The mode must be known before the first GoToPrip, which fills the resolved fields only in
    // that mode.
    ProMe = _Ini().ReadBool(u"Program"_s, u"WorkNote"_s, false);
    Hotovo->setVisible(ProMe);
    KdyHotovo->setVisible(ProMe);
    QStringList stored;
    ReadFrom(_Ini().ReadStrings(Section, stored));
    // A remembered index may be past the end of the list by now; GoToPrip turns such a value into
    // 0.
    GoToPrip(ProMe ? _Ini().ReadInteger(u"Program"_s, u"LastNote"_s, 0) : 0);
}

// Runs however the window was closed. Text that is still only in the fields is not written,
// because WriteTo takes fNotes.
T_Pripominka::~T_Pripominka()
{
    WriteForm(_Ini(), this);
    if (ProMe)
        _Ini().WriteInteger(u"Program"_s, u"LastNote"_s, LastIndex);
    _Ini().WriteStrings(Section, WriteTo());
}

// Replace chooses between a new list and an addition to the present one. The fields are not filled
// here, so the caller follows with GoToPrip or GoToNew.
void T_Pripominka::ReadFromStrings(const QStringList& List, bool Replace)
{
    fNotes.ReadFromStrings(List, Replace);
    FillList();
}

// Clearing and adding items alter the edit text, which would otherwise count as typing by the
// user; the scope guard resets fNe on every way out.
void T_Pripominka::FillList()
{
    fNe = true;
    const auto resume = qScopeGuard([this] { fNe = false; });
    Popis->clear();
    for (const tPripominka& n : fNotes.Notes)
        Popis->addItem(n.Title);
}

// Needs at least entry 0 in fNotes, since a bad index falls back to it. It overwrites the fields
// without asking, so callers that want to keep typed changes call LeaveChanged or SavePrip first.
void T_Pripominka::GoToPrip(int Index)
{
    if (Index < 0 || Index >= fNotes.Notes.size())
        Index = 0;
    const tPripominka& note = fNotes.Notes[Index];
    {
        fNe = true;
        const auto resume = qScopeGuard([this] { fNe = false; });
        Popis->setCurrentIndex(Index);
        Popis->setEditText(note.Title);
        Obsah->setPlainText(ObsahFromValue(note.Value(u"Obsah")).join(u'\n'));
        Datum->setText(note.Value(u"Datum"));
        QTextCursor c = Obsah->textCursor();
        c.movePosition(QTextCursor::Start);
        Obsah->setTextCursor(c);
        // The text of the new entry is selected as a whole, so the first key typed replaces it.
        if (Index == 0)
            Obsah->selectAll();
        if (ProMe) {
            Hotovo->setChecked(note.Value(u"Hotovo").toInt() > 0);
            KdyHotovo->setText(note.Value(u"KdyHotovo"));
        }
    }
    // Set together with the cleared change flag, after the fields are filled, so that a later
    // SavePrip writes to the note now on show.
    LastIndex = Index;
    SetZmena(false);
}

// Collects the fields into an Edit, lets fNotes.Save store it, then rebuilds the titles and shows
// the note again, which also clears the change flag.
void T_Pripominka::SavePrip()
{
    tPripominky::Edit edit;
    edit.Title = Popis->currentText();
    // A memo with nothing in it has no lines rather than one empty line.
    if (!Obsah->document()->isEmpty())
        edit.Obsah = Obsah->toPlainText().split(u'\n');
    // Outside the maintainer mode the resolved state is not shown, so it stays as stored.
    const tPripominka& stored = fNotes.Notes[LastIndex];
    // Outside the mode, a stored "1" at index 3 gives true, while index 0 gives false whatever it
    // holds, so a new note starts unresolved.
    edit.Hotovo = ProMe ? Hotovo->isChecked() : LastIndex != 0 && stored.Value(u"Hotovo").toInt() > 0;
    edit.KdyHotovo = ProMe ? KdyHotovo->text() : stored.Value(u"KdyHotovo");
    // AC is a QPointer, so it is null when that control has been destroyed in the meantime, and no
    // name is then recorded.
    if (AC)
        edit.ActiveControl = AC->objectName();
    // The note to show next is the one Save returns, not LastIndex. The reference stored points
    // into the list, so it is read completely before this call.
    const int index = fNotes.Save(LastIndex, edit, Verze, QDateTime::currentDateTime());
    FillList();
    GoToPrip(index);
}

int T_Pripominka::AddPrip()
{
    // The focus is recorded before exec, because the notebook takes it over once it is shown.
    AC = QApplication::focusWidget();
    // Outside the maintainer mode the window opens on the new entry.
    GoToPrip(ProMe ? LastIndex : 0);
    return exec();
}

void T_Pripominka::Changed()
{
    if (!fNe)
        SetZmena(true);
}

// The flag and the OK button change together here, so the button is enabled exactly while there is
// something to save.
void T_Pripominka::SetZmena(bool on)
{
    fZmena = on;
    btOK->setEnabled(on);
}

void T_Pripominka::LeaveChanged()
{
    if (!fZmena)
        return;
    // A changed new entry is saved without a question. Answering No leaves the fields and the flag
    // alone; the typed text is lost when the next GoToPrip fills the fields.
    if (LastIndex != 0 &&
        MsgBox(u"Potvrzení"_s, u"Poznámka \"%1\" je změněna.\rChcete ji uložit ?"_s.arg(fNotes.Notes[LastIndex].Title),
               mbYesNo, mbYes, mbxQuery) != mrYes)
        return;
    SavePrip();
}

// Ticking stamps the version and the present time, unticking clears the stamp. Both reach the note
// only with SavePrip.
void T_Pripominka::HotovoClick(bool checked)
{
    KdyHotovo->setText(checked ? tPripominky::KdyHotovoText(Verze, QDateTime::currentDateTime()) : QString());
    SetZmena(true);
}

void T_Pripominka::NewNote()
{
    // Saves without asking, unlike LeaveChanged, because GoToNew would discard the typed text.
    if (fZmena)
        SavePrip();
    GoToNew();
    Popis->setFocus(Qt::TabFocusReason);
}

bool T_Pripominka::eventFilter(QObject* watched, QEvent* event)
{
    // A new note needs its own title first: while the title is still the default one, entering the
    // text sends the focus back to the title.
    if (watched == Obsah && event->type() == QEvent::FocusIn && LastIndex == 0 &&
        Popis->currentText() == tPripominky::NewTitle) {
        Popis->setFocus(Qt::TabFocusReason);
        return false;
    }
    if ((watched == Obsah || watched == Popis->lineEdit()) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        SetFieldColour(watched == Obsah ? static_cast<QWidget*>(Obsah) : Popis, event->type() == QEvent::FocusIn);
    // These keys step to another title even with the list closed, so the changed note is dealt
    // with before the combo handles the key.
    if ((watched == Popis || watched == Popis->lineEdit()) && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Up:
        case Qt::Key_Down:
            LeaveChanged();
            break;
        default:
            break;
        }
    }
    return T_HelpDialog::eventFilter(watched, event);
}

void T_Pripominka::WriteToFile(const QString& fileName)
{
    WriteNotesFile(fileName, WriteTo());
}

bool T_Pripominka::ReadFromFile(const QString& fileName)
{
    if (MsgBox(u"Potvrzení"_s, u"Opravdu chcete přepsat své poznámky poznámkami ze souboru \"%1\"?"_s.arg(fileName),
               mbYesNo, mbYes, mbxError) != mrYes)
        return false;
    // The file is read completely before ReadFrom replaces anything, so an exception from reading
    // leaves the present notes as they were.
    ReadFrom(ReadNotesFile(fileName));
    GoToNew();
    return true;
}

void T_Pripominka::AddFromFile(const QString& fileName)
{
    // With false the notes of the file join the present ones. The refill disturbs the title box,
    // so GoToNew sets the fields again.
    ReadFromStrings(ReadNotesFile(fileName), false);
    GoToNew();
}

void T_Pripominka::WriteToFile()
{
    QFileDialog dlg(this, u"Poznámky uložit do"_s, QString(), Filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "abc" is saved as "abc.Pzn".
    dlg.setDefaultSuffix(u"Pzn"_s);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        WriteToFile(dlg.selectedFiles().front());
}

// An empty result means the dialog was cancelled; both callers test for it and then do nothing.
QString T_Pripominka::OpenNotesFile(const QString& title)
{
    QFileDialog dlg(this, title, QString(), Filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(u"Pzn"_s);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().front();
}

void T_Pripominka::ReadFromFile()
{
    if (const QString name = OpenNotesFile(u"Poznámky načíst z"_s); !name.isEmpty())
        ReadFromFile(name);
}

void T_Pripominka::AddFromFile()
{
    if (const QString name = OpenNotesFile(u"Připojit poznámky"_s); !name.isEmpty())
        AddFromFile(name);
}

namespace {

// The notebook lives on the stack, so its destructor writes the notes to the settings when run
// returns, and also when run throws a caught exception.
void WithNotebook(const std::function<void(T_Pripominka&)>& run)
{
    T_Pripominka notebook(ApplicationMainForm());
    run(notebook);
}

} // namespace

void AddPrip()
{
    WithNotebook([](T_Pripominka& p) { p.AddPrip(); });
}

void WritePripToFile()
{
    WithNotebook([](T_Pripominka& p) { p.WriteToFile(); });
}

void ReadPripFromFile()
{
    WithNotebook([](T_Pripominka& p) { p.ReadFromFile(); });
}

void AddPripFromFile()
{
    WithNotebook([](T_Pripominka& p) { p.AddFromFile(); });
}

} // namespace kx
