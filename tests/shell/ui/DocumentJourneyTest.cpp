// A document's life in the main window: made from "Nový", entered through the calculation
// window's editors, saved, closed and opened again.

#include "shell/ui/MainWindowFixture.h"

#include "core/datafile/DataFile.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/JustListBox.h"
#include "workspace/ui/ResultPanel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

using Values = QMap<QString, QString>;

// What the bound controls inside the container show, by name, and the texts of its labels.
Values Shown(const QWidget* container, const QString& prefix)
{
    Values v;
    for (const QWidget* w : container->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(u"qt_"_s) || !w->isVisible())
            continue;
        const QString key = prefix + name;
        if (auto* e = qobject_cast<const TEditN*>(w))
            v[key] = e->Text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
            v[key] = b->isChecked() ? u"1"_s : u"0"_s;
        else if (auto* c = qobject_cast<const QComboBox*>(w))
            v[key] = c->currentText();
        else if (auto* l = qobject_cast<const QLabel*>(w))
            v[key] =
                l->text() + (l->autoFillBackground() ? ShowsOk(*l) ? u" (v pořádku)"_s : u" (chyba)"_s : QString());
        else if (auto* list = qobject_cast<const QListWidget*>(w)) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
            v[key] = items.join(u'|');
        }
    }
    return v;
}

// The lines of each section of a saved document, sorted: a recalculation may write its results in
// another order. Keys compare without regard to case, so that is how they may be taken.
QMap<QString, QStringList> Sections(const QByteArray& bytes, bool keysWithoutCase = false)
{
    QMap<QString, QStringList> sections;
    QString section;
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromLatin1(line.trimmed());
        if (text.startsWith(u'['))
            section = text;
        else if (!text.isEmpty())
            sections[section] << (keysWithoutCase ? text.section(u'=', 0, 0).toLower() + text.mid(text.indexOf(u'='))
                                                  : text);
    }
    for (QStringList& lines : sections)
        lines.sort();
    return sections;
}

class DocumentJourneyTest : public test::MainWindowFixture
{
protected:
    // "Nový" with the default content, as the user picks it in the wizard.
    void NewDocument()
    {
        test::ModalDriver driver([](QDialog* d) {
            auto* list = d->findChild<QComboBox*>(u"cbVzor"_s);
            list->setCurrentIndex(0);
            emit list->activated(0);
            d->findChild<QPushButton*>(u"BtnNext"_s)->click();
        });
        Trigger(u"acNovy");
        EXPECT_TRUE(driver.Seen());
    }
    // A name typed into the naming dialog that the action opens, and confirmed.
    static void Named(const QString& name, const std::function<void()>& act)
    {
        test::ModalDriver driver([name](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(u"Polozka"_s);
            ASSERT_TRUE(edit) << "no naming dialog";
            edit->setText(name);
            d->accept();
        });
        act();
        Pump();
        EXPECT_TRUE(driver.Seen());
    }
    static void TypeInto(QWidget* form, const Values& inputs)
    {
        for (auto it = inputs.begin(); it != inputs.end(); ++it) {
            TEditN* field = nullptr;
            for (TEditN* e : form->findChildren<TEditN*>(it.key()))
                if (e->isVisible())
                    field = e;
            ASSERT_TRUE(field) << it.key().toStdString();
            Type(field, it.value());
        }
    }
    // A new compartment of the standard from "Nový úsek" with its inputs, and a new room of it
    // entered in the room dialog that opens.
    static void NewCompartment(T_MainVyp& w, int code, const Values& inputs, const Values& room)
    {
        QAction* item = nullptr;
        for (QAction* a : w.mnNewUsek()->actions())
            if (a->property("tag").toInt() == code)
                item = a;
        ASSERT_TRUE(item);
        Named(u"Úsek %1"_s.arg(code), [item] { item->trigger(); });
        T_Vypocet* editor = w.AktivniEditor();
        ASSERT_TRUE(editor);
        editor->pcUseky->setCurrentWidget(editor->tsUsek);
        Pump();
        TypeInto(editor->tsUsek, inputs);

        auto* plus = editor->Control(u"pnMistnostiU"_s)->findChild<QToolButton*>(u"sbMiU"_s);
        ASSERT_TRUE(plus);
        bool entered = false;
        std::unique_ptr<test::ModalDriver> form;
        test::ModalDriver naming([&](QDialog* d) {
            d->findChild<QLineEdit*>(u"Polozka"_s)->setText(u"Místnost %1"_s.arg(code));
            form = std::make_unique<test::ModalDriver>([&](QDialog* f) {
                EXPECT_EQ(f->windowTitle(), u"Úprava místnosti"_s);
                TypeInto(f, room);
                entered = true;
                f->findChild<QPushButton*>(u"OkBtn"_s)->click();
            });
            d->accept();
        });
        plus->click();
        Pump();
        EXPECT_TRUE(entered);
        // The compartment's result follows the room entered, without another input: its area
        // reaches the calculation.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                w.WaitVypocet();
                return !Errors(w).contains(u"\"Plocha m"_s);
            },
            5000))
            << "compartment " << code << ": " << Errors(w).toStdString();
        w.WaitVypocet();
        Pump();
    }
    // The errors the calculations stored, for the message of a failure.
    static QString Errors(T_MainVyp& w)
    {
        QStringList errors;
        for (const QByteArray& line : w.Data().SaveToBytes().split('\n'))
            if (line.startsWith("<Error>="))
                errors << QString::fromLocal8Bit(line);
        return errors.join(u"; "_s);
    }
    // What the window shows of every compartment, its calculation done.
    static Values Everything(T_MainVyp& w)
    {
        Values all;
        w.pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
        Pump();
        auto* useky = w.findChild<TJustListBox*>(u"lbUseky"_s);
        for (int u = 0; u < useky->count(); ++u) {
            useky->setCurrentRow(u);
            // Another compartment's results show once its calculation after the choice is done.
            auto* results = w.findChild<QListWidget*>(u"VysledkyPR"_s);
            (void)QTest::qWaitFor(
                [&] {
                    w.WaitVypocet();
                    return results->count() > 0;
                },
                3000);
            Pump();
            T_Vypocet* editor = w.AktivniEditor();
            if (!editor)
                continue;
            const QString compartment = useky->item(u)->text() + u'/';
            all.insert(Shown(&w, compartment));
            all.insert(compartment + u"VysledkyPR"_s, Shown(results->parentWidget(), QString()).value(u"VysledkyPR"_s)
                                                          + (ShowsOk(*results) ? u" (v pořádku)"_s : u" (chyba)"_s));
        }
        return all;
    }
};

TEST_F(DocumentJourneyTest, ANewDocumentEnteredSavedClosedAndReopenedShowsEveryInputAndResultAgain)
{
    Start();
    NewDocument();
    T_MainVyp* w = Active();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->FileName(), main->WorkDir + u"Nový soubor 1.KXC"_s);
    w->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    Pump();
    NewCompartment(
        *w, 2, {{u"Hu"_s, u"3,5"_s}, {u"Hpu"_s, u"7,2"_s}},
        {{u"PlochaM"_s, u"48,5"_s}, {u"PNM"_s, u"30"_s}, {u"VyskaM"_s, u"3,1"_s}, {u"PocetOsob"_s, u"12"_s}});
    NewCompartment(*w, 4, {{u"Hu"_s, u"6"_s}, {u"Hpu"_s, u"0"_s}},
                   {{u"PlochaM"_s, u"120"_s},
                    {u"PNM"_s, u"45"_s},
                    {u"P1M"_s, u"25"_s},
                    {u"P2M"_s, u"5"_s},
                    {u"VyskaM"_s, u"4,5"_s},
                    {u"Obvod"_s, u"44"_s}});
    ASSERT_TRUE(w->Modified());
    const Values entered = Everything(*w);
    EXPECT_EQ(entered.value(u"Úsek 2/Hu"_s), u"3,50"_s);
    EXPECT_EQ(entered.value(u"Úsek 4/Hpu"_s), u"0,00"_s);
    EXPECT_TRUE(entered.value(u"Úsek 2/VysledkyPR"_s).endsWith(u"(v pořádku)"_s))
        << entered.value(u"Úsek 2/VysledkyPR"_s).toStdString();

    // The first save of a new document asks for its name.
    const QString file = dir.filePath(u"cesta.kxc"_s);
    main->PickSaveFile = [&](const QString&) { return file; };
    CtrlS();
    EXPECT_FALSE(w->Modified());
    EXPECT_EQ(w->FileName(), file);
    const QByteArray saved = Bytes(file);
    ASSERT_FALSE(saved.isEmpty());
    // The rooms keep what their dialog took.
    for (const char* line : {"PlochaM=48,5", "PocetOsob=12", "PlochaM=120", "P2M=5", "Obvod=44"})
        EXPECT_TRUE(saved.contains(QByteArray("\r\n") + line + "\r\n")) << line;

    {
        bool asked = false;
        test::ModalDriver none([&](QDialog* d) {
            asked = true;
            d->reject();
        });
        Trigger(u"acZavrit");
        EXPECT_FALSE(asked) << "a saved document closes without asking";
    }
    ASSERT_TRUE(main->CalcWindows().isEmpty());

    // Opened again from "Poslední soubory".
    auto* recent = main->findChild<QMenu*>(u"mnPosledni"_s);
    ASSERT_TRUE(recent);
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().constFirst()->text(), QDir::toNativeSeparators(file));
    recent->actions().constFirst()->trigger();
    Pump();
    w = Active();
    ASSERT_TRUE(w);
    w->WaitVypocet();
    const Values reopened = Everything(*w);
    for (auto it = entered.begin(); it != entered.end(); ++it)
        EXPECT_EQ(reopened.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(reopened.size(), entered.size());
    EXPECT_FALSE(w->Modified()) << "looking at a document changes nothing";

    const QString again = dir.filePath(u"znovu.kxc"_s);
    main->PickSaveFile = [&](const QString&) { return again; };
    Trigger(u"acUlozitJako");
    // Saved again unchanged under another name: the same document, results included.
    EXPECT_EQ(Sections(Bytes(again)), Sections(saved));
}

} // namespace

namespace {

// Every example opened and saved unchanged under another name keeps each of its values (the save
// adds the window's layout and the results and may spell a key as the program does), and that file
// opened and saved unchanged again holds the same lines.
TEST_F(DocumentJourneyTest, AnExampleSavedUnchangedKeepsItsValuesAndSavesAgainWithTheSameLines)
{
    Start();
    auto saveAs = [&](const QString& name) {
        const QString target = dir.filePath(name);
        main->PickSaveFile = [target](const QString&) { return target; };
        Trigger(u"acUlozitJako");
        Trigger(u"acZavrit");
        return target;
    };
    for (const QString& example : QDir(test::ExamplesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        SCOPED_TRACE(example.toStdString());
        T_MainVyp* w = OpenCopy(example);
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->Modified());
        const QString first = saveAs(example + u"-1.kxc"_s);
        const auto original = Sections(Bytes(test::ExampleDocument(example)), true);
        const auto saved = Sections(Bytes(first), true);
        for (auto it = original.begin(); it != original.end(); ++it)
            for (const QString& line : it.value()) {
                // Results are calculated again; a building the list names takes its GUID there, and
                // an empty route list selects nothing.
                if (!line.startsWith(u'<') && !line.startsWith(u"budovy="_s) && line != u"cesta=0"_s) {
                    EXPECT_TRUE(saved.value(it.key()).contains(line)) << it.key().toStdString() << " " << line.toStdString();
                }
            }

        main->OpenStartFiles({first});
        ASSERT_TRUE(Active());
        Active()->WaitVypocet();
        EXPECT_FALSE(Active()->Modified());
        const QString second = saveAs(example + u"-2.kxc"_s);
        EXPECT_TRUE(Sections(Bytes(second)) == Sections(Bytes(first)));
    }
}

} // namespace

namespace {

// "Yes" to saving a new document on closing asks for its name; giving none keeps the document
// open with its work, whether its window or the program was being closed.
TEST_F(DocumentJourneyTest, ANewDocumentWhoseNameIsNotGivenOnClosingStaysOpen)
{
    Start();
    NewDocument();
    T_MainVyp* w = Active();
    ASSERT_TRUE(w);
    w->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    Pump();
    Named(u"Úsek"_s, [w] { w->mnNewUsek()->actions().constFirst()->trigger(); });
    ASSERT_TRUE(w->Modified());
    int asked = 0;
    main->PickSaveFile = [&](const QString&) {
        ++asked;
        return QString();
    };
    for (const char16_t* close : {u"acZavrit", u"acKonec"}) {
        SCOPED_TRACE(QString::fromUtf16(close).toStdString());
        const int before = asked;
        test::Reply reply(u"Yes"_s);
        Trigger(close);
        EXPECT_TRUE(reply.text.contains(u"není uložen, chcete jej uložit ?"_s)) << reply.text.toStdString();
        EXPECT_EQ(asked, before + 1) << "the name was asked for";
        ASSERT_EQ(main->CalcWindows().size(), 1);
        EXPECT_EQ(Active(), w);
        EXPECT_TRUE(w->Modified());
        EXPECT_TRUE(main->isVisible());
    }
    EXPECT_EQ(w->findChild<TJustListBox*>(u"lbUseky"_s)->count(), 1);

    // Given a name, the same answer saves it there and closes it.
    const QString file = dir.filePath(u"pojmenovany.kxc"_s);
    main->PickSaveFile = [&](const QString&) { return file; };
    test::Reply reply(u"Yes"_s);
    Trigger(u"acZavrit");
    EXPECT_TRUE(main->CalcWindows().isEmpty());
    EXPECT_FALSE(tDataFile::CreateFromFile(file)->ReadCommaString(u"\\Objekt\\"_s, u"Úseky"_s, {}).isEmpty());
}

} // namespace

namespace {

// The first room of the shown compartment in the floating room window, whose area the user changes.
struct RoomArea
{
    T_MainVyp* w = nullptr;
    QAction* upravit = nullptr;
    TEditN* plocha = nullptr;
    QString section; // the compartment's
    double area = 0; // the compartment's
    double room = 0; // the room's
};

class RoomAreaJourneyTest : public DocumentJourneyTest
{
protected:
    void OpenRoomArea(RoomArea& r)
    {
        Start();
        r.w = OpenCopy(u"kancelare"_s);
        ASSERT_TRUE(r.w);
        r.w->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
        Pump();
        r.w->WaitVypocet();
        T_Vypocet* editor = r.w->AktivniEditor();
        ASSERT_TRUE(editor);
        auto* rooms = editor->Control(u"pnMistnostiU"_s)->findChild<TJustListBox*>();
        ASSERT_TRUE(rooms && rooms->count() > 0);
        rooms->setCurrentRow(0);
        Pump();
        r.section = u"\\Úsek\\"_s + r.w->rAktUsek() + u"\\"_s;
        r.area = r.w->Data().ReadFloat(r.section, u"<S>"_s, -1);
        ASSERT_GT(r.area, 0);
        ASSERT_FALSE(r.w->Modified());

        r.upravit = editor->findChild<QAction*>(u"mnUpravitMistnosti"_s);
        ASSERT_TRUE(r.upravit);
        r.upravit->trigger();
        ASSERT_TRUE(editor->ShowForm() && editor->ShowForm()->isVisible());
        for (TEditN* e : editor->ShowForm()->findChildren<TEditN*>(u"PlochaM"_s))
            if (e->isVisible())
                r.plocha = e;
        ASSERT_TRUE(r.plocha);
        r.room = r.plocha->GetFloat();
    }
    // The compartment is calculated with the room's new area, and the save keeps it.
    void ExpectCalculatedAndSaved(const RoomArea& r)
    {
        EXPECT_TRUE(r.w->Modified());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                r.w->WaitVypocet();
                return qAbs(r.w->Data().ReadFloat(r.section, u"<S>"_s, -1) - (r.area + 100)) < 1e-6;
            },
            3000))
            << r.w->Data().ReadFloat(r.section, u"<S>"_s, -1) << " instead of " << r.area + 100;
        r.upravit->trigger();

        CtrlS();
        EXPECT_FALSE(r.w->Modified());
        const QString roomSection = u"\\Místnost\\"_s + r.w->rAktMistnost() + u"\\"_s;
        EXPECT_DOUBLE_EQ(tDataFile::CreateFromFile(r.w->FileName())->ReadFloat(roomSection, u"PlochaM"_s, -1),
                         r.room + 100);
    }
};

// A room's area alone changed in the floating room window marks the document changed, reaches
// the compartment's calculation and is saved.
TEST_F(RoomAreaJourneyTest, ARoomsAreaAloneChangedIsCalculatedAndSaved)
{
    RoomArea r;
    ASSERT_NO_FATAL_FAILURE(OpenRoomArea(r));
    Type(r.plocha, QString::number(r.room + 100).replace(u'.', u','));
    ExpectCalculatedAndSaved(r);
}

// The calculator's result written into the focused area field is input like a typed value.
TEST_F(RoomAreaJourneyTest, TheCalculatorsResultInAFieldIsCalculatedAndSaved)
{
    RoomArea r;
    ASSERT_NO_FATAL_FAILURE(OpenRoomArea(r));
    r.plocha->Edit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.plocha->Edit()->hasFocus(); }, 1000));

    test::ModalDriver calculator([](QDialog* d) {
        QLineEdit* line = d->findChild<QComboBox*>()->lineEdit();
        QTest::keyClick(line, Qt::Key_End);
        QTest::keyClicks(line, u"+100"_s);
        QTest::keyClick(line, Qt::Key_Return, Qt::ControlModifier);
    });
    main->Action(u"acKalkulacka"_s)->trigger();
    ASSERT_TRUE(calculator.Seen());
    EXPECT_DOUBLE_EQ(r.plocha->GetFloat(), r.room + 100);
    ExpectCalculatedAndSaved(r);
}

} // namespace
