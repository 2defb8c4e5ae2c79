/*
 * Checks how a window's texts are collected into a language text, applied back from it and saved.
 * The language text is a list of lines in named sections; a line such as Ctrl.Label1=caption=Hello
 * names the component, and its value is again a comma-separated list with quoting. SaveForm goes
 * from the window to the text and LoadForm from the text to the window, while ChangeText tells
 * whether the text has changed since it was assigned. With Edit on, LoadForm also adds what the
 * section lacks.
 */
#include "core/app/Exceptions.h"
#include "core/ui/Translator.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// A window with one component of each kind; a second instance is named "Okno_2".
struct Okno
{
    // The default name ends in _2 while the tests read section Okno, so the number has to be
    // dropped before the section is looked up.
    explicit Okno(const QString& name = u"Okno_2"_s)
    {
        form.setObjectName(name);
        form.setWindowTitle(u"Okno"_s);
        label->setObjectName(u"Label1"_s);
        label->setToolTip(u"Tip"_s);
        multi->setObjectName(u"Label2"_s);
        combo->setObjectName(u"Volba"_s);
        combo->addItems({u"jedna"_s, u"dvě tři"_s});
        memo->setObjectName(u"Memo"_s);
        keep->setObjectName(u"Keep"_s);
        // The tag works in both directions: the button gets no line when texts are collected and
        // ignores a line that names it.
        keep->setProperty("tag", NoTranslateTag);
        action->setObjectName(u"acUlozit"_s);
        action->setStatusTip(u"Uloží"_s);
        bar->setObjectName(u"MainMenu"_s);
        QMenu* m = bar->addMenu(u"&Soubor"_s);
        m->setObjectName(u"mnSoubor"_s);
        m->addAction(action);
        m->addAction(u"Konec"_s)->setObjectName(u"acKonec"_s);
        // Without an object name there is no key to store the text under, so this label must not
        // show up in the section.
        new QLabel(u"bez jména"_s, &form);
    }
    // The search covers the whole tree, which acKonec needs: its parent is the menu, not the form.
    QAction* item(const QString& name) const { return form.findChild<QAction*>(name); }

    // Declared first because the members below are built with it as their parent; it deletes them
    // when it goes.
    QWidget form;
    QLabel* label = new QLabel(u"Ahoj, světe"_s, &form);
    QLabel* multi = new QLabel(u"dva\nřádky"_s, &form);
    QComboBox* combo = new QComboBox(&form);
    QPlainTextEdit* memo = new QPlainTextEdit(u"a b\nc"_s, &form);
    QPushButton* keep = new QPushButton(u"Nechat"_s, &form);
    QAction* action = new QAction(u"&Uložit"_s, &form);
    QMenuBar* bar = new QMenuBar(&form);
};

TEST(Translator, CollectsTheTextsOfAWindowIntoItsSection)
{
    TMainTranslator main;
    Okno okno;
    main.SaveForm(&okno.form);
    EXPECT_TRUE(main.ChangeText());
    // The two-line label is left out, like the tagged button and the nameless label. Quoting
    // nests: the combo's items make the list jedna,"dvě tři", and as one element of the outer
    // value that list is quoted again with its own quotes doubled. In the menu value each entry is
    // name=caption|hint, and the bar stays even when the hint is empty.
    EXPECT_EQ(main.Text().Section(u"Okno"_s),
              (QStringList{
                  u"Form.Caption=Okno"_s,
                  u"Ctrl.Label1=\"caption=Ahoj, světe\",hint=Tip"_s,
                  u"Ctrl.Volba=caption=jedna,\"Items=jedna,\"\"dvě tři\"\"\""_s,
                  u"Ctrl.Memo=\"Items=\"\"a b\"\",c\""_s,
                  u"Actn.acUlozit=caption=&Uložit,hint=Uloží"_s,
                  u"Menu.MainMenu=mnSoubor=&Soubor|,acUlozit=&Uložit|Uloží,acKonec=Konec|"_s,
              }));
    // The same texts again change nothing.
    TMainTranslator again;
    // Starts from exactly the text the first translator collected, so any difference SaveForm
    // finds would come from the collecting itself.
    again.AssignLanguage(main.SaveTo());
    EXPECT_FALSE(again.ChangeText());
    again.SaveForm(&okno.form);
    EXPECT_FALSE(again.ChangeText());
}

TEST(Translator, AppliesALanguageTextAndLeavesWhatItLacks)
{
    TMainTranslator main;
    // With Edit off the section is not completed from the window, which the last check of this
    // test relies on.
    main.Edit = false;
    main.AssignLanguage({
        u"[Okno]"_s,
        u"Form.Caption=Window"_s,
        u"Ctrl.Label1=caption=Hello"_s,               // no hint: the tip stays
        u"Ctrl.Volba=\"Items=one,\"\"two three\"\"\""_s,
        u"Ctrl.Memo=\"Items=x,\"\"y z\"\"\""_s,
        u"Ctrl.Keep=caption=Changed"_s,               // tagged: never changed
        u"Ctrl.Missing=caption=Nothing"_s,
        u"Other.Label1=caption=Nothing"_s,
        u"Menu.MainMenu=mnSoubor=&File|,\"acKonec=E&xit|Ends the program\""_s,
    });
    Okno okno;
    main.LoadForm(&okno.form);
    EXPECT_EQ(okno.form.windowTitle(), u"Window"_s);
    EXPECT_EQ(okno.label->text(), u"Hello"_s);
    EXPECT_EQ(okno.label->toolTip(), u"Tip"_s);
    EXPECT_EQ(okno.multi->text(), u"dva\nřádky"_s);
    EXPECT_EQ(okno.combo->itemText(1), u"two three"_s);
    // Replacing the items must not lose the selection: the first entry was current before and
    // still is.
    EXPECT_EQ(okno.combo->currentIndex(), 0);
    EXPECT_EQ(okno.memo->toPlainText(), u"x\ny z"_s);
    EXPECT_EQ(okno.keep->text(), u"Nechat"_s);
    // mnSoubor names a QMenu, so a search for a QAction of that name finds none; the caption is
    // read from the action the menu bar holds for the menu.
    EXPECT_EQ(okno.item(u"mnSoubor"_s), nullptr);
    EXPECT_EQ(okno.bar->actions().front()->text(), u"&File"_s);
    EXPECT_EQ(okno.item(u"acKonec"_s)->text(), u"E&xit"_s);
    EXPECT_EQ(okno.item(u"acKonec"_s)->statusTip(), u"Ends the program"_s);
    // The menu value has no entry for acUlozit, so its text stays.
    EXPECT_EQ(okno.action->text(), u"&Uložit"_s);
    EXPECT_FALSE(main.ChangeText());
}

// A value without a bar is all hint and empties the caption. Only the first bar divides, so a|b|c
// gives the caption a and the hint b|c.
TEST(Translator, MenuValuesSplitAtTheFirstBar)
{
    // clang-format off
    const struct { QString value, caption, hint; } cases[] = {
        {u"Konec|Ukončí"_s,      u"Konec"_s, u"Ukončí"_s},
        {u"Konec|"_s,            u"Konec"_s, QString()},
        {u"jen nápověda"_s,      QString(),  u"jen nápověda"_s},
        {u"a|b|c"_s,             u"a"_s,     u"b|c"_s},
    };
    // clang-format on
    for (const auto& c : cases) {
        TMainTranslator main;
        main.Edit = false;
        // The entry is quoted as a whole because one of the values contains a space, which calls
        // for quotes in these lists.
        main.AssignLanguage({u"[Okno]"_s, u"Menu.MainMenu=\"acKonec="_s + c.value + u"\""_s});
        Okno okno;
        main.LoadForm(&okno.form);
        EXPECT_EQ(okno.item(u"acKonec"_s)->text(), c.caption) << c.value.toStdString();
        EXPECT_EQ(okno.item(u"acKonec"_s)->statusTip(), c.hint) << c.value.toStdString();
    }
}

TEST(Translator, EditModeKeepsTheTextInStepAndSavesThroughTheEvent)
{
    // Declared outside the block, because the handler capturing them by reference runs once more
    // when the translator is destroyed at its end.
    QStringList saved;
    int saves = 0;
    {
        auto main = std::make_unique<TMainTranslator>();
        // An explicit save is refused while no OnSaveLanguage handler is set.
        EXPECT_THROW(main->SaveLanguage(), Exception);
        main->AssignLanguage({u"[Okno]"_s, u"Form.Caption=Window"_s});
        Okno okno;
        main->LoadForm(&okno.form);
        EXPECT_EQ(okno.form.windowTitle(), u"Window"_s);
        EXPECT_TRUE(main->ChangeText());  // the window had texts the section lacked
        // Form.Caption was there already; the lines for Label1, Volba, Memo, acUlozit and MainMenu
        // came from the window, which makes six.
        EXPECT_EQ(main->Text().Section(u"Okno"_s).size(), 6);
        main->OnSaveLanguage = [&](QStringList& lang) {
            saved = lang;
            ++saves;
        };
        // A new language saves the changed one first.
        main->SetLanguage({u"[LANGOPTIONS]"_s, u"language=English"_s});
        EXPECT_EQ(saves, 1);
        // Proves that the old text was handed over: the new one begins with [LANGOPTIONS].
        EXPECT_EQ(saved.front(), u"[Okno]"_s);
        EXPECT_EQ(main->Language(), u"English"_s);
        EXPECT_FALSE(main->ChangeText());
        main->SaveForm(&okno.form);
        EXPECT_TRUE(main->ChangeText());
    }
    EXPECT_EQ(saves, 2);  // on destruction, because it changed
    // The window's section is added behind the options that came with the new language.
    EXPECT_EQ(saved.mid(0, 3), (QStringList{u"[LANGOPTIONS]"_s, u"language=English"_s, u"[Okno]"_s}));
}

TEST(Translator, WindowLinkUsesTheMainTranslatorWhileThereIsOne)
{
    Okno okno(u"Okno"_s);
    // The link is created before the main translator and still used after it is gone, so its calls
    // have to cope with both states.
    auto* link = new TTranslator(&okno.form);
    EXPECT_EQ(MainTranslator(), nullptr);
    link->Loaded();  // no main translator: nothing happens
    EXPECT_EQ(okno.label->text(), u"Ahoj, světe"_s);
    EXPECT_EQ(link->GetText(1), QString());

    auto main = std::make_unique<TMainTranslator>();
    main->Edit = false;
    main->AssignLanguage({u"[Okno]"_s, u"Ctrl.Label1=caption=Hello"_s, u"[RESOURCESTRING]"_s, u"1=One"_s});
    EXPECT_EQ(MainTranslator(), main.get());
    link->Loaded();
    EXPECT_EQ(okno.label->text(), u"Hello"_s);
    EXPECT_EQ(link->GetText(1), u"One"_s);
    main.reset();
    EXPECT_EQ(MainTranslator(), nullptr);
    EXPECT_EQ(link->GetMainTranslator(), nullptr);
    EXPECT_EQ(link->GetText(1), QString());
}

} // namespace
