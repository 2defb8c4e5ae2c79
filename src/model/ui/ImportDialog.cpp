/*
 * Runs the import in two stages: an external exporter writes the chosen database into a temporary
 * folder as tables, then tImport makes the calculation documents from them. Both stages run inside
 * Start on the window's own thread, and buttons keep working because events are processed in
 * between. fRunning therefore blocks a second start and closing, fStop is polled while the
 * exporter runs, and fImport lets Stop reach the import held on Start's stack. The two folders are
 * kept in the settings between dialogs.
 */
#include "model/ui/ImportDialog.h"

#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "core/ui/MsgBox.h"
#include "model/document/Import.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cImport = u"Import"_s;
// The index is the id of the radio button, so the order must match the captions in the
// constructor.
const char16_t* const cNormy[] = {u"02", u"04", u"35", u"45"};

// An empty folder stays empty, since a lone "/" would mean the root.
QString WithSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

T_Import::T_Import(QWidget* parent)
    : T_HelpDialog(parent),
      ExporterFileName(ImportExporterFileName(AppExeName())),
      ImplicFileName(AppDataPath() + AppName() + u".Def"_s),
      MapFileName(AppDataPath() + u"Convert.txt"_s),
      Zdroj(new QLineEdit(this)),
      Cil(new QLineEdit(this)),
      Normy(new QButtonGroup(this)),
      StartButton(new QPushButton(u"Start"_s, this)),
      StopButton(new QPushButton(u"Stop"_s, this)),
      fPages(new QStackedWidget(this)),
      fProgress(new QProgressBar(this)),
      fText(new QLabel(this))
{
    setObjectName(u"_Import"_s);
    setWindowTitle(u"Import souborů"_s);
    Zdroj->setObjectName(u"Zdroj"_s);
    Cil->setObjectName(u"Cil"_s);
    Zdroj->setMinimumWidth(320);

    auto* input = new QWidget(fPages);
    auto* form = new QFormLayout;
    form->addRow(u"Složka s databází starší verze:"_s, Zdroj);
    form->addRow(u"Cílová složka výpočtů:"_s, Cil);
    auto* group = new QGroupBox(u" ČSN "_s, input);
    auto* radios = new QHBoxLayout(group);
    // The & marks the shortcut key and is not shown: "7308&35" appears as 730835.
    const char16_t* const captions[] = {u"73080&2", u"73080&4", u"7308&35", u"73084&5"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf16(captions[i]), group);
        radios->addWidget(r);
        Normy->addButton(r, i);
    }
    Normy->button(0)->setChecked(true);
    auto* storno = new QPushButton(u"Storno"_s, input);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(StartButton);
    buttons->addWidget(storno);
    auto* inputLayout = new QVBoxLayout(input);
    inputLayout->addLayout(form);
    inputLayout->addWidget(group);
    inputLayout->addLayout(buttons);

    auto* running = new QWidget(fPages);
    auto* busy = new QProgressBar(running);  // the animation
    // An empty range makes the bar show constant motion instead of a share done.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    auto* runningLayout = new QVBoxLayout(running);
    runningLayout->addWidget(busy);
    runningLayout->addWidget(fText);
    runningLayout->addWidget(fProgress);
    auto* stopRow = new QHBoxLayout;
    stopRow->addStretch();
    stopRow->addWidget(StopButton);
    runningLayout->addLayout(stopRow);
    fText->setObjectName(u"Text"_s);

    // The order matters: Start switches to page 1 for the run and back to page 0 by index.
    fPages->addWidget(input);
    fPages->addWidget(running);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fPages);

    // The texts are set before the signals are connected, so the start button is updated once, by
    // the call at the end.
    Zdroj->setText(_Ini().ReadString(cImport, u"Zdroj"_s, QString()));
    Cil->setText(_Ini().ReadString(cImport, u"Cíl"_s, QString()));
    for (QLineEdit* edit : {Zdroj, Cil}) {
        // The slash is added when editing ends, so it does not get in the way of typing.
        connect(edit, &QLineEdit::editingFinished, this, [edit] { edit->setText(WithSlash(edit->text())); });
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateStart(); });
    }
    connect(Normy, &QButtonGroup::idToggled, this, [this] { UpdateStart(); });
    connect(StartButton, &QPushButton::clicked, this, [this] { Start(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { Stop(); });
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    UpdateStart();
}

// Saves the folders however the dialog was left, Storno included. The edits still exist here,
// because Qt deletes child widgets after this body.
T_Import::~T_Import()
{
    _Ini().WriteString(cImport, u"Zdroj"_s, Zdroj->text());
    _Ini().WriteString(cImport, u"Cíl"_s, Cil->text());
}

QString T_Import::Norma() const
{
    const int id = Normy->checkedId();
    // Without a checked button the id is -1, and the first norm is used.
    return QString::fromUtf16(cNormy[id >= 0 && id < 4 ? id : 0]);
}

// Start is possible only while the folder holds the database of the chosen norm, so a change of
// either leads here.
void T_Import::UpdateStart()
{
    StartButton->setEnabled(
        QFileInfo::exists(QDir(Zdroj->text()).filePath(Format(u"Kalorix%s.mdb", {Norma()}))));
}

// Processing events repaints the text but also lets clicks on Stop and attempts to close run
// inside this call, so fStop may differ afterwards.
void T_Import::Progress(const QString& text)
{
    fText->setText(text);
    QApplication::processEvents();
}

// Either stage may be running: fStop ends the exporter, and the import's own flag is checked
// between objects. fImport is null outside the second stage.
void T_Import::Stop()
{
    fStop = true;
    if (fImport)
        fImport->Stop = true;
}

void T_Import::closeEvent(QCloseEvent* e)
{
    // A running import is asked to stop first; the dialog closes once it has.
    if (fRunning) {
        Stop();
        e->ignore();
        return;
    }
    T_HelpDialog::closeEvent(e);
}

// Returns the text shown to the user, or an empty string when nothing was started, the exporter
// was stopped or its exit code was not 0.
QString T_Import::Start()
{
    if (fRunning || !StartButton->isEnabled())
        return {};
    // Set before the first Progress call, whose event processing could otherwise let a second
    // Start in.
    fRunning = true;
    fStop = false;
    fPages->setCurrentIndex(1);
    fProgress->setRange(0, 0);
    Progress(u"Prosím čekejte, probíhá příprava importu..."_s);

    QString result;
    // A folder of this run only, never a fixed name in the shared temporary folder.
    QTemporaryDir temp(QDir::temp().filePath(Format(u"Import Kalorix ČSN 70 308%s-XXXXXX", {Norma()})));
    try {
        if (!temp.isValid())
            KX_THROW(EFileError, u"Dočasnou složku pro import nelze vytvořit: "_s + temp.errorString());
        const QString tables = temp.path() + u'/';
        const QString database = QDir(Zdroj->text()).filePath(Format(u"Kalorix%s.mdb", {Norma()}));
        const int exitCode = RunImportExporter(ExporterFileName, {database, tables}, [this] { return fStop; });
        if (exitCode == 0 && !fStop) {
            tImport import(ImplicFileName, u".KXC"_s, Norma(), WithSlash(Cil->text()), tables, MapFileName);
            fImport = &import;
            // Replaced documents keep their copies where the calculation files keep theirs.
            import.HistoryDir = _Ini().ReadString(u"Program"_s, u"HistoryDir"_s, QString());
            const int count = import.Execute([this](const std::variant<int, QString>& step) {
                if (std::holds_alternative<int>(step)) {
                    // With three objects the range is 0 to 3 and the bar moves to 1 as the first
                    // name arrives, so it counts objects begun, not finished.
                    fProgress->setRange(0, std::get<int>(step));
                    fProgress->setValue(0);
                } else {
                    fProgress->setValue(fProgress->value() + 1);
                    Progress(std::get<QString>(step));
                }
            });
            fImport = nullptr;
            // After a stop between objects this still appears, with the number of documents
            // written so far.
            result = Format(u"%d výpočtů importováno", {count});
            MsgBox(u"Informace"_s, result, DefMsgButton, mbOK, mbxInformation);
        }
    } catch (const Exception& e) {
        // The import object is already gone here, and the message box processes events, so Stop
        // must not find the old pointer.
        fImport = nullptr;
        result = e.message();
        MsgBox(u"Chyba!"_s, result, DefMsgButton, mbOK, mbxError);
    }
    // The exported tables go with their folder.
    for (const QFileInfo& f : QDir(temp.path()).entryInfoList(QDir::Files)) {
        Progress(f.fileName());
        QFile::remove(f.absoluteFilePath());
    }
    // Cleared after the loop, because its Progress calls still process events.
    fRunning = false;
    fPages->setCurrentIndex(0);
    return result;
}

// Blocks until the dialog closes; its destructor then saves the folders.
void RunImport(QWidget* parent)
{
    T_Import dialog(parent);
    dialog.exec();
}

} // namespace kx
