#include "workspace/ui/EditorFixture.h"

#include "support/Examples.h"

#include "core/datafile/DataFile.h"
#include "core/settings/IniMain.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/EditN.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "workspace/calc/RunVypocet.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A control the binding stores: named, not the toolkit's own part, not left out by its tag.
bool Bound(const QWidget* w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(u"qt_"_s) && ControlTag(w) >= 0;
}

bool Reachable(const QWidget* w)
{
    return w->isVisible() && w->isEnabled();
}

// The values the bound controls inside the container show, by name.
QMap<QString, QString> Shown(const QWidget* container)
{
    QMap<QString, QString> v;
    for (const QWidget* w : container->findChildren<QWidget*>()) {
        if (!Bound(w))
            continue;
        if (auto* e = qobject_cast<const TEditN*>(w))
            v[w->objectName()] = e->Text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            v[w->objectName()] = b->isChecked() ? u"1"_s : u"0"_s;
        else if (auto* c = qobject_cast<const QComboBox*>(w))
            v[w->objectName()] = QString::number(c->currentIndex());
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            if (auto* group = g->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
                v[w->objectName()] = QString::number(group->checkedId());
    }
    return v;
}

// Rejects every modal window that opens while it lives (the dialogs some inputs open at once).
class DialogRejecter
{
public:
    DialogRejecter()
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                fTitles << d->windowTitle();
                d->reject();
            }
        });
        fTimer.start();
    }
    const QStringList& Titles() const noexcept { return fTitles; }

private:
    QTimer fTimer;
    QStringList fTitles;
};

class EditorRoundTripTest : public test::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        (void)StandardsTables::instance();
        _Ini().WriteInteger(u"Program"_s, u"VypDelay"_s, 30);
        calculate = true;
    }

    // Every reachable control inside the container set as a user sets it: buttons and lists
    // first (they open the inputs they govern), then the numbers typed in.
    void SetEveryControl(QWidget* container)
    {
        const QList<QWidget*> all = container->findChildren<QWidget*>();
        for (QWidget* w : all) {
            if (!Bound(w) || !Reachable(w))
                continue;
            if (auto* g = qobject_cast<QGroupBox*>(w)) {
                if (auto* group = g->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
                    if (QAbstractButton* last = group->buttons().last(); Reachable(last) && !last->isChecked())
                        Click(last);
            } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
                // A radio button already chosen stays; a check box changes.
                if (!(qobject_cast<QRadioButton*>(b) && b->isChecked()))
                    Click(b);
            } else if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable() && c->count() > 1) {
                c->setFocus(Qt::TabFocusReason);
                QTest::keyClick(c, Qt::Key_End);
            }
            QApplication::processEvents();
        }
        int n = 0;
        for (QWidget* w : all) {
            auto* e = qobject_cast<TEditN*>(w);
            if (!e || !Bound(e) || !Reachable(e) || e->ReadOnly() || e->EditType() == etString)
                continue;
            ++n;
            const double lo = e->CheckMinimum(), hi = e->CheckMaximum();
            const bool range = e->CheckType() != ctNone && hi > lo;
            QString text;
            if (e->EditType() == etInteger)
                text = QString::number(range ? static_cast<int>((lo + hi) / 2) : static_cast<int>(lo) + 3 + n % 5);
            else
                text = QString::number(range ? lo + (hi - lo) * 0.37 : lo + 3.25 + n % 7, 'f', 2).replace(u'.', u',');
            Type(e, text);
        }
    }
    void Click(QAbstractButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        QApplication::processEvents();
    }
    void Type(TEditN* field, const QString& text)
    {
        field->Edit()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), text);
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        field->HideError();
        QApplication::processEvents();
    }
    // The window's own course after input: its timer writes the current objects and calculates.
    // The window's own timers may stop a run and ask for the next from inside a write block, which
    // starts from the event loop: the course is over when nothing runs or waits to start, and not
    // before those timers had 100 ms however long a loaded machine keeps the test from running.
    void CalculateAsTheWindowDoes()
    {
        window->TimerVypoctuTimer();
        auto* calc = dynamic_cast<tRunVypocet*>(&window->Calculation());
        ASSERT_TRUE(calc);
        QElapsedTimer t;
        t.start();
        do {
            window->WaitVypocet();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        } while (calc->Bezi() || calc->Ceka() || t.elapsed() < 100);
    }
    QStringList ResultLines() const
    {
        QStringList lines;
        for (int i = 0; i < window->VysledkyPR()->count(); ++i)
            lines << window->VysledkyPR()->item(i)->text();
        return lines;
    }
    // The fire-risk page of the current compartment's editor, shown.
    QWidget* UsekPage()
    {
        T_Vypocet* e = window->AktVypocet(window->Useky()->AktUsek()->Norma);
        e->MainPc->setCurrentWidget(e->tsUseky);
        e->pcUseky->setCurrentWidget(e->tsUsek);
        QApplication::processEvents();
        return e->tsUsek;
    }
    // The saved section read into the controls again: what they show.
    QMap<QString, QString> ShownFromSaved(tDataFile& saved, QWidget* container, QWidget* bound, const QString& section)
    {
        window->EditOff();
        WorkControls(saved, false, bound, section);
        window->EditOn();
        QApplication::processEvents();
        return Shown(container);
    }
};

struct tRodina
{
    const char16_t* example;
    int family;
};

// Each family's compartment and room entered completely through the editor's controls, saved, and
// calculated without windows: the saved file shows the same values in the controls again, and the
// headless calculation gives the results the editor showed.
TEST_F(EditorRoundTripTest, EveryControlSetSavedAndCalculatedHeadlessGivesTheEditorsResults)
{
    for (const tRodina& r : {tRodina{u"kancelare", 2}, tRodina{u"dilna", 4}}) {
        const QString example = QString::fromUtf16(r.example);
        SCOPED_TRACE(example.toStdString());
        Open(example, r.family);
        DialogRejecter rejecter;
        const QString usekGuid = usek->ReadGUID();
        const QString roomGuid = room->ReadGUID();
        const QString usekSection = usek->Section();
        const QString roomSection = room->Section();
        CalculateAsTheWindowDoes();
        QString usekBefore;
        {
            auto cteni = window->CteniDokumentu();
            usekBefore = usek->GetResult();
        }

        // The room page (shown by the fixture), then the compartment's fire-risk page.
        SetEveryControl(editor->sxMistnostBody);
        const QMap<QString, QString> roomShown = Shown(editor->sxMistnostBody);
        CalculateAsTheWindowDoes();
        editor->MainPc->setCurrentWidget(editor->tsUseky);
        editor->pcUseky->setCurrentWidget(editor->tsUsek);
        QApplication::processEvents();
        SetEveryControl(editor->tsUsek);
        const QMap<QString, QString> usekShown = Shown(editor->tsUsek);
        EXPECT_GT(usekShown.size(), 20);
        EXPECT_GT(roomShown.size(), 15);
        EXPECT_TRUE(window->Modified());
        CalculateAsTheWindowDoes();

        const QStringList shownLines = ResultLines();
        EXPECT_FALSE(shownLines.isEmpty());
        QString usekResult, roomResult;
        {
            auto cteni = window->CteniDokumentu();
            usekResult = window->Useky()->AktUsek()->GetResult();
            roomResult = room->GetResult();
        }
        EXPECT_NE(usekResult, usekBefore) << "the inputs reached the calculation";
        window->Save(false);

        // The saved values come back into the controls as they were shown.
        const auto saved = tDataFile::CreateFromFile(file);
        const QMap<QString, QString> usekBack = ShownFromSaved(*saved, editor->tsUsek, editor->pnZadani, usekSection);
        for (auto it = usekShown.begin(); it != usekShown.end(); ++it)
            EXPECT_EQ(usekBack.value(it.key()), it.value()) << "compartment " << it.key().toStdString();
        editor->MainPc->setCurrentWidget(editor->tsMistnosti);
        QApplication::processEvents();
        const QMap<QString, QString> roomBack =
            ShownFromSaved(*saved, editor->sxMistnostBody, editor->sxMistnost, roomSection);
        for (auto it = roomShown.begin(); it != roomShown.end(); ++it) {
            // The room's height follows the compartment's once its page prescribes one.
            if (!roomBack.contains(it.key())) {
                EXPECT_LT(ControlTag(editor->Control(it.key())), 0) << "room " << it.key().toStdString();
                continue;
            }
            EXPECT_EQ(roomBack.value(it.key()), it.value()) << "room " << it.key().toStdString();
        }

        // The file calculated without windows.
        auto doc = tDokument::Open(file);
        doc->Prepocitej();
        tPol* headlessUsek = nullptr;
        for (const tPolItem& item : doc->Useky().Items())
            if (item.object->ReadGUID() == usekGuid)
                headlessUsek = item.object;
        ASSERT_TRUE(headlessUsek);
        EXPECT_EQ(headlessUsek->GetResult(), usekResult);
        EXPECT_EQ(VysledkyUseku(*headlessUsek).lines, shownLines);
        bool roomFound = false;
        for (const tPolItem& item : doc->Mistnosti().Items())
            if (item.object->ReadGUID() == roomGuid) {
                roomFound = true;
                EXPECT_EQ(item.object->GetResult(), roomResult);
            }
        EXPECT_TRUE(roomFound);
        window.reset();
    }
}

using test::StoredValue;

QSet<QString> Folded(std::initializer_list<const char16_t*> keys)
{
    QSet<QString> s;
    for (const char16_t* k : keys)
        s.insert(QString::fromUtf16(k).toCaseFolded());
    return s;
}

// Keys of the examples' objects that no control of their editor carries: the objects' identity
// and lists, what the editor and its dialogs write beside the controls, the records of the
// rooms' dialogs and the representative marks.
const QSet<QString> kNotControls = Folded({
    // identity and lists
    u"Name", u"Norma", u"GUID", u"Budova", u"Místnosti", u"PocetMistnosti", u"Zástupce", u"Cesty", u"Cesta",
    u"Odstupy", u"Odstup", u"Vetrani", u"Otvory",
    // the coefficient dialogs' choices and the keys the editor writes itself
    u"Cx", u"c2t", u"cEps", u"CSHZ", u"ShromazdovaciProstor", u"ZdravotnickaZarizeni", u"dC1x", u"dC2x", u"dC3x",
    u"DC2xx", u"cbSamHasZar", u"cbSamOdv", u"PredchoziStav.GUID", u"TauEproOdstup", u"TauESproOdstup",
    u"_TauEproOdstup", u"Kp1M", u"Kp2M", u"KP2T", u"KP2K", u"KP2P", u"K_", u"Vp", u"MSZ",
    // the room's records and choices
    u"Osoby", u"PnAn", u"TabulkaPnAn", u"TabulkaKP2", u"TabulkaP1P2", u"Schodiste",
    // the extinguisher grid's rows and the class box's text
    u"PHP.Rows", u"TypPozaruPHP.Text"});

// The named bound controls of a container, case-blind.
QMap<QString, QWidget*> Controls(QWidget* container)
{
    QMap<QString, QWidget*> c;
    for (QWidget* w : container->findChildren<QWidget*>())
        if (Bound(w))
            c.insert(w->objectName().toCaseFolded(), w);
    return c;
}

// Every compartment and every room of every example opened in the real editor of its family:
// each stored input is a control that shows the stored value (stored again it is the same), and
// no stored key is one the windows do not know.
TEST_F(EditorRoundTripTest, EveryExampleShowsEachStoredValueInItsControl)
{
    const QStringList examples = QDir(test::ExamplesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(examples.size(), 6);
    for (const QString& example : examples) {
        SCOPED_TRACE(example.toStdString());
        Open(example, 4);
        const auto original = tDataFile::CreateFromFile(test::ExampleDocument(example));
        tDataFile& data = window->Data();
        int checked = 0;
        // Compares the original section with what the controls store again.
        // A key of the other family's editor is known to the windows too: a compartment that changed
        // its family keeps it (the examples' generator writes some of both).
        T_Vypocet* e02 = window->AktVypocet(2);
        T_Vypocet* e04 = window->AktVypocet(4);
        auto compare = [&](QWidget* container, const QString& section, const QString& copy, const QString& what) {
            const QMap<QString, QWidget*> controls = Controls(container);
            const T_Vypocet* own = e02->Owns(container) ? e02 : e04;
            const T_Vypocet* other = own == e02 ? e04 : e02;
            QSet<QString> known;
            for (const QWidget* root : other->Roots())
                for (const QWidget* w : root->findChildren<QWidget*>())
                    if (Bound(w))
                        known.insert(w->objectName().toCaseFolded());
            const DataSection& stored = original->FindSection(section);
            for (qsizetype i = 0; i < stored.Count(); ++i) {
                const QString key = stored.Names(i);
                if (key.isEmpty() || key.startsWith(u'<') || key.startsWith(u'*') || tDataFile::isNameDataType(key) ||
                    key.startsWith(u"Hint "_s) || kNotControls.contains(key.toCaseFolded()))
                    continue;
                if (!controls.contains(key.toCaseFolded())) {
                    if (known.contains(key.toCaseFolded()))
                        continue;
                    ADD_FAILURE() << what.toStdString() << ": no control for the stored key " << key.toStdString();
                    continue;
                }
                // A control the page leaves out just now (a height the compartment prescribes).
                if (data.FindSection(copy).IndexOfName(key) < 0)
                    continue;
                ++checked;
                EXPECT_EQ(StoredValue(data, copy, key), StoredValue(*original, section, key))
                    << what.toStdString() << ": " << key.toStdString();
            }
            data.DeleteSection(copy);
        };
        for (int row = 0; row < window->Useky()->Count(); ++row) {
            window->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(row);
            QApplication::processEvents();
            tPol* u = window->Useky()->AktUsek();
            ASSERT_TRUE(u);
            T_Vypocet* e = window->AktVypocet(u->Norma);
            ASSERT_TRUE(e);
            // The clicks may have started a calculation of the compartment: the document is
            // written and read here as every writer does, with the calculation stopped.
            const tZapisDokumentu zapis(window->Calculation());
            window->EditOff();
            WorkControls(data, false, e->pnZadani, u->Section());
            WorkControls(data, true, e->pnZadani, u"\\Kopie\\"_s);
            window->EditOn();
            compare(e->pnZadani, u->Section(), u"\\Kopie\\"_s, u->Name);
        }
        auto* lbMistnosti = window->findChild<TJustListBox*>(u"lbMistnosti"_s);
        for (int row = 0; row < window->Mistnosti()->Count(); ++row) {
            lbMistnosti->setCurrentRow(row);
            QApplication::processEvents();
            tPol* m = window->Mistnosti()->AktPol();
            ASSERT_TRUE(m);
            T_Vypocet* e = window->AktVypocet(m->Norma);
            ASSERT_TRUE(e);
            tMistnostPanel* panel = e->MistnostPanel();
            const tZapisDokumentu zapis(window->Calculation());
            panel->Work(data, m->Section(), false);
            window->EditOff();
            WorkControls(data, true, e->sxMistnost, u"\\KopieM\\"_s);
            window->EditOn();
            compare(e->sxMistnost, m->Section(), u"\\KopieM\\"_s, m->Name);
        }
        EXPECT_GT(checked, 20);
        window.reset();
    }
}

// A compartment of each kind beyond offices (garage, warehouse, production, the office family's
// special codes) entered through the controls keeps every input when the user goes to another
// compartment (or to none, in a document of one) and back, and after a save and reopen.
TEST_F(EditorRoundTripTest, ACompartmentKeepsItsInputsOverASwitchAndAReopen)
{
    // The special codes of the office family are given to the example's compartments and rooms.
    const auto kod = [](int code) {
        return [code](const QString& path) {
            const auto data = tDataFile::CreateFromFile(path);
            for (qsizetype i = 0; i < data->Count(); ++i)
                if (const QString s = data->SectionName(i);
                    (s.startsWith(u"\\Úsek\\"_s) || s.startsWith(u"\\Místnost\\"_s)) && data->ReadInteger(s, u"Norma"_s, 0) == 2)
                    data->WriteInteger(s, u"Norma"_s, code);
            data->SaveToFile(path);
        };
    };
    for (const tRodina& r : {tRodina{u"garaze", 4}, tRodina{u"sklad", 4}, tRodina{u"dilna", 4}, tRodina{u"kancelare", 2}, tRodina{u"kancelare", 33},
                             tRodina{u"kancelare", 342}}) {
        const QString example = QString::fromUtf16(r.example);
        SCOPED_TRACE(example.toStdString() + ' ' + std::to_string(r.family));
        Open(example, r.family, r.family == 4 || r.family == 2 ? std::function<void(const QString&)>() : kod(r.family));
        DialogRejecter rejecter;
        const QString guid = usek->ReadGUID();
        SetEveryControl(UsekPage());
        CalculateAsTheWindowDoes();
        const QMap<QString, QString> shown = Shown(editor->tsUsek);
        if (r.family != 4) {
            EXPECT_EQ(usek->Norma, r.family);
        }
        EXPECT_GT(shown.size(), 15);
        auto* lb = window->findChild<TJustListBox*>(u"lbUseky"_s);
        const int row = lb->currentRow();
        lb->setCurrentRow(window->Useky()->Count() == 1 ? -1 : row == 0 ? 1 : 0);
        QApplication::processEvents();
        CalculateAsTheWindowDoes();
        lb->setCurrentRow(row);
        QApplication::processEvents();
        CalculateAsTheWindowDoes();
        ASSERT_EQ(window->AktVypocet(window->Useky()->AktUsek()->Norma), editor);
        const QMap<QString, QString> back = Shown(UsekPage());
        for (auto it = shown.begin(); it != shown.end(); ++it)
            EXPECT_EQ(back.value(it.key()), it.value()) << "after a switch: " << it.key().toStdString();
        window->Save(false);
        window.reset();
        test::OpenDocumentWindow(window, file);
        for (int i = 0; i < window->Useky()->Count(); ++i)
            if (window->Useky()->Items()[i].object->ReadGUID() == guid)
                window->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(i);
        ASSERT_EQ(window->Useky()->AktUsek()->ReadGUID(), guid);
        window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
        window->show();
        // The reopened window calculates every compartment first.
        CalculateAsTheWindowDoes();
        const QMap<QString, QString> reopened = Shown(UsekPage());
        for (auto it = shown.begin(); it != shown.end(); ++it)
            EXPECT_EQ(reopened.value(it.key()), it.value()) << "after a reopen: " << it.key().toStdString();
        window.reset();
    }
}

} // namespace
} // namespace kx
