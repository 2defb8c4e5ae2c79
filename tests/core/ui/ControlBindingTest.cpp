/*
 * Runs the binding functions against real widgets and a tDataFile held in memory. Window builds a
 * form and offers two sets of values: a typical test shows set A, writes it into section S, shows
 * set B and reads the section back, so a control that still shows B was not restored. Stored looks
 * at the raw text between the two steps. Other tests record defaults with AssignImplic and put
 * them back in dwImplic mode. AssignFlatTest is separate and checks how AssignFlat passes a
 * program setting to the tool buttons of a form.
 */
#include "core/ui/ControlBinding.h"

#include "core/SettingsFixture.h"
#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/richtext/RichDocument.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "core/ui/EditN.h"
#include "support/QtPrint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Writing, reading and Stored have to name the same section, or each lookup would end in its
// fallback.
const QString S = u"\\Objekt\\"_s;

// A window holding every kind of bound control.
class Window
{
public:
    // The object names given here become the keys in the section, so "Pocet" is stored under Pocet
    // and Pocet.type. The dynamic property "tag" steers the binding: a negative one takes a
    // control, or a panel with its children, out of the walk.
    Window()
    {
        root = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(root.get());
        // Adding the widget to the layout makes it a child of root, which then owns it. The name
        // is set in the same step because the binding finds the key there.
        auto add = [&](QWidget* w, const QString& name) {
            w->setObjectName(name);
            layout->addWidget(w);
            return w;
        };
        pocet = static_cast<TEditN*>(add(new TEditN, u"Pocet"_s));
        pocet->SetEditType(etInteger);
        plocha = static_cast<TEditN*>(add(new TEditN, u"Plocha"_s));
        plocha->SetEditType(etFloat);
        nazev = static_cast<TEditN*>(add(new TEditN, u"Nazev"_s));
        vyska = static_cast<TEditN*>(add(new TEditN, u"Vyska"_s));
        vyska->SetEditType(etFloat);
        vyska->setProperty("tag", 444);
        poznamka = static_cast<QLineEdit*>(add(new QLineEdit, u"Poznamka"_s));
        popis = static_cast<QPlainTextEdit*>(add(new QPlainTextEdit, u"Popis"_s));
        popis2 = static_cast<QTextEdit*>(add(new QTextEdit, u"Popis2"_s));
        popis2->setAcceptRichText(false);
        sprinklery = static_cast<QCheckBox*>(add(new QCheckBox, u"Sprinklery"_s));
        varA = static_cast<QRadioButton*>(add(new QRadioButton, u"VarA"_s));
        varB = static_cast<QRadioButton*>(add(new QRadioButton, u"VarB"_s));
        material = static_cast<QComboBox*>(add(new QComboBox, u"Material"_s));
        // An editable box can hold text that is in no item, as FillA does with "Sklo". Typ stays a
        // fixed list, so its index is the value that counts.
        material->setEditable(true);
        material->addItems({u"Beton"_s, u"Dřevo"_s, u"Ocel"_s});
        typ = static_cast<QComboBox*>(add(new QComboBox, u"Typ"_s));
        typ->addItems({u"A"_s, u"B"_s, u"C"_s});
        zarizeni = static_cast<QListWidget*>(add(new QListWidget, u"Zarizeni"_s));
        for (const QString& t : {u"Hydrant (H)"_s, u"Sprinkler (S)"_s, u"EPS"_s}) {
            // The check state set below is what gives an item its check box. The short form in
            // brackets is what gets stored, so "Hydrant (H)" yields H, while "EPS" has no brackets
            // and is stored whole.
            auto* item = new QListWidgetItem(t, zarizeni);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        tabulka = static_cast<QTableWidget*>(add(new QTableWidget(2, 2), u"Tabulka"_s));
        // With this tag the first column serves as the key of a row. StringGridIsWrittenOnly
        // changes the tag to compare the form without a key column.
        tabulka->setProperty("tag", 256);
        tabulka->setHorizontalHeaderItem(0, new QTableWidgetItem(u"Klíč"_s));
        tabulka->setHorizontalHeaderItem(1, new QTableWidgetItem(u"Hodnota"_s));
        tabulka->setItem(0, 0, new QTableWidgetItem(u"A"_s));
        // The blanks around 1 are deliberate: the stored row line has to quote them, while the
        // value under Tabulka.A reads as plain 1.
        tabulka->setItem(0, 1, new QTableWidgetItem(u" 1 "_s));
        tabulka->setItem(1, 0, new QTableWidgetItem(u"B"_s));
        tabulka->setItem(1, 1, new QTableWidgetItem(u"2"_s));
        rezim = static_cast<QGroupBox*>(add(new QGroupBox, u"Rezim"_s));
        auto* rl = new QVBoxLayout(rezim);
        // The ids 0 to 2 given to the buttons are the values stored for the group. The buttons
        // themselves have no object names, so only the group box supplies a key.
        rezimGroup = new QButtonGroup(rezim);
        for (int i = 0; i < 3; ++i) {
            auto* b = new QRadioButton(IntToStr(i), rezim);
            rl->addWidget(b);
            rezimGroup->addButton(b, i);
        }
        text = static_cast<QTextEdit*>(add(new QTextEdit, u"Text"_s));
        // The editor is switched to the document of rich, so text inserted through rich appears in
        // the editor. Text2 keeps its own document and takes the binding's other path for text
        // editors.
        rich = new RichDocument(text);
        text->setDocument(rich->document());
        text2 = static_cast<QTextEdit*>(add(new QTextEdit, u"Text2"_s)); // no RichDocument behind it

        hidden = add(new QWidget, u"Skryty"_s);
        // The two children have ordinary tags. A walk from root must leave them out because of the
        // panel alone, while a walk that starts at the panel must bind them.
        hidden->setProperty("tag", -1);
        auto* hl = new QVBoxLayout(hidden);
        skryta = new TEditN(hidden);
        skryta->setObjectName(u"Skryta"_s);
        hl->addWidget(skryta);
        skrytyBox = new QCheckBox(hidden);
        skrytyBox->setObjectName(u"SkrytyBox"_s);
        hl->addWidget(skrytyBox);

        skipped = static_cast<QLineEdit*>(add(new QLineEdit, u"Vynechat"_s));
        skipped->setProperty("tag", -5);
        label = static_cast<QLabel*>(add(new QLabel(u"x"_s), u"Popisek"_s));
        // Without an object name there is no key to store under. The round trip checks that no
        // line with an empty name results.
        unnamed = new QLineEdit(root.get());
        layout->addWidget(unnamed);
    }

    // A first set of values (object A).
    void FillA()
    {
        // The values are picked to strain the stored text form: commas, quotes, line breaks, an
        // equals sign and letters outside ASCII. A new cursor stands at the start of its document,
        // so the rich text is inserted in front of whatever is there already.
        pocet->SetInteger(12);
        plocha->SetFloat(24.5);
        nazev->SetText(u"Kancelář, 1. patro"_s);
        vyska->SetFloat(3.2);
        // The hint holds a line break and a bar. It must come back unchanged although it is stored
        // on a single line.
        vyska->SetHint(u"Světlá výška\r\nv metrech|Dlouhá nápověda"_s);
        poznamka->setText(u"pozn = A"_s);
        popis->setPlainText(u"první řádek\ndruhý, s čárkou\n\"uvozovky\""_s);
        popis2->setPlainText(u"jediný"_s);
        sprinklery->setChecked(true);
        varB->setChecked(true);
        material->setEditText(u"Sklo"_s);
        typ->setCurrentIndex(2);
        zarizeni->item(0)->setCheckState(Qt::Checked);
        zarizeni->item(2)->setCheckState(Qt::Checked);
        rezimGroup->button(1)->setChecked(true);
        // The block inserted between the two texts gives two paragraphs, which read as "Tučný
        // text\ndruhý" in plain text.
        QTextCursor c(rich->document());
        rich->insertText(c, u"Tučný text"_s, 0);
        c.insertBlock();
        rich->insertText(c, u"druhý"_s, 0);
        text2->setHtml(u"<p>Obyčejný <b>tučný</b></p><p>druhý</p>"_s);
        skryta->SetText(u"skrytá A"_s);
        skrytyBox->setChecked(true);
        skipped->setText(u"vynechat A"_s);
    }

    // Other values everywhere (another object).
    void FillB()
    {
        // Each value set here differs from the one in FillA, otherwise a control that was not read
        // would go unnoticed. In the check list the choice is reversed: only item 1 is checked,
        // where FillA checks items 0 and 2.
        pocet->SetInteger(1);
        plocha->SetFloat(1);
        nazev->SetText(u"B"_s);
        vyska->SetFloat(1);
        vyska->SetHint(u"jiná"_s);
        poznamka->setText(u"B"_s);
        popis->setPlainText(u"B"_s);
        popis2->setPlainText(u"B"_s);
        sprinklery->setChecked(false);
        varA->setChecked(true);
        material->setCurrentIndex(0);
        typ->setCurrentIndex(0);
        for (int i = 0; i < zarizeni->count(); ++i)
            zarizeni->item(i)->setCheckState(i == 1 ? Qt::Checked : Qt::Unchecked);
        rezimGroup->button(2)->setChecked(true);
        // The old content has to go first, because inserting at the cursor would leave set A's
        // text behind the new one.
        rich->clear();
        QTextCursor c(rich->document());
        rich->insertText(c, u"B"_s, 0);
        text2->setPlainText(u"B"_s);
        skryta->SetText(u"skrytá B"_s);
        skrytyBox->setChecked(false);
        skipped->setText(u"vynechat B"_s);
    }

    // Owns the whole widget tree. The plain pointers below point into that tree and are valid only
    // as long as root lives.
    std::unique_ptr<QWidget> root;
    TEditN* pocet;
    TEditN* plocha;
    TEditN* nazev;
    TEditN* vyska;
    QLineEdit* poznamka;
    QPlainTextEdit* popis;
    QTextEdit* popis2;
    QCheckBox* sprinklery;
    QRadioButton* varA;
    QRadioButton* varB;
    QComboBox* material;
    QComboBox* typ;
    QListWidget* zarizeni;
    QTableWidget* tabulka;
    QGroupBox* rezim;
    QButtonGroup* rezimGroup;
    QTextEdit* text;
    RichDocument* rich;
    QTextEdit* text2;
    QWidget* hidden;
    TEditN* skryta;
    QCheckBox* skrytyBox;
    QLineEdit* skipped;
    QLabel* label;
    QLineEdit* unnamed;
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty document and a
// window in its freshly built state.
class ControlBindingTest : public ::testing::Test
{
protected:
    QString Stored(const QString& key) { return doc.ReadString(S, key, u"<none>"_s); }

    tDataFile doc;
    Window w;
};

TEST_F(ControlBindingTest, RoundTripOfEveryKind)
{
    w.FillA();
    // The native form is saved before anything is written, because it serves as the reference
    // twice: for the editor after reading and for the bytes stored under Text.
    const QByteArray native = w.rich->save();
    WorkControls(doc, true, w.root.get(), S);
    // Showing set B between writing and reading makes the test meaningful. Without it the expected
    // values would be on screen even if reading did nothing.
    w.FillB();
    WorkControls(doc, false, w.root.get(), S);

    EXPECT_EQ(w.pocet->GetInteger(), 12);
    EXPECT_EQ(w.plocha->GetFloat(), 24.5);
    EXPECT_EQ(w.nazev->Text(), u"Kancelář, 1. patro"_s);
    EXPECT_EQ(w.vyska->GetFloat(), 3.2);
    EXPECT_EQ(w.vyska->Hint(), u"Světlá výška\r\nv metrech|Dlouhá nápověda"_s);
    EXPECT_EQ(w.poznamka->text(), u"pozn = A"_s);
    EXPECT_EQ(w.popis->toPlainText(), u"první řádek\ndruhý, s čárkou\n\"uvozovky\""_s);
    EXPECT_EQ(w.popis2->toPlainText(), u"jediný"_s);
    EXPECT_TRUE(w.sprinklery->isChecked());
    EXPECT_FALSE(w.varA->isChecked());
    EXPECT_TRUE(w.varB->isChecked());
    EXPECT_EQ(w.material->currentText(), u"Sklo"_s);
    EXPECT_EQ(w.typ->currentIndex(), 2);
    EXPECT_EQ(w.zarizeni->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(w.zarizeni->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.zarizeni->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(w.rezimGroup->checkedId(), 1);
    EXPECT_EQ(w.rich->save(), native);
    EXPECT_EQ(w.text2->toPlainText(), u"Obyčejný tučný\ndruhý"_s);
    QTextCursor bold(w.text2->document());
    // The format belongs to the character before the cursor. "Obyčejný " takes positions 0 to 8
    // and the bold word starts at 9, so position 11 asks about its second letter.
    bold.setPosition(11);
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    // skipped: inside the negative panel and with a negative tag
    EXPECT_EQ(w.skryta->Text(), u"skrytá B"_s);
    // FillB was the last to set this box, and FillA had it checked. A false here shows that
    // reading did not reach into the panel.
    EXPECT_FALSE(w.skrytyBox->isChecked());
    EXPECT_EQ(w.skipped->text(), u"vynechat B"_s);

    // the stored forms
    EXPECT_EQ(Stored(u"Pocet"_s), u"12"_s);
    EXPECT_EQ(Stored(u"Pocet.type"_s), u"2"_s);
    // Numbers are stored with a decimal comma, so 24.5 becomes "24,5".
    EXPECT_EQ(Stored(u"Plocha"_s), u"24,5"_s);
    EXPECT_EQ(Stored(u"Sprinklery"_s), u"1"_s);
    // The editable box stores its text in both lines. The fixed list below stores index 2 in the
    // main line and the text of that item, C, beside it.
    EXPECT_EQ(Stored(u"Material"_s), u"Sklo"_s);
    EXPECT_EQ(Stored(u"Material.text"_s), u"Sklo"_s);
    EXPECT_EQ(Stored(u"Typ"_s), u"2"_s);
    EXPECT_EQ(Stored(u"Typ.text"_s), u"C"_s);
    EXPECT_EQ(Stored(u"Zarizeni"_s), u"H,EPS"_s);
    EXPECT_EQ(Stored(u"Rezim"_s), u"1"_s);
    EXPECT_EQ(Stored(u"Text.type"_s), u"6"_s);
    // The stored text decodes to exactly the bytes that save() gave before writing.
    EXPECT_EQ(StringToStream(Stored(u"Text"_s)), native);
    EXPECT_FALSE(Stored(u"Hint Vyska"_s).contains(u'\n')); // one line
    // None of these may leave a trace: the children of the negative panel, the control with its
    // own negative tag, the label, and the hint of a field that was given none.
    for (const QString& key : {u"Skryta"_s, u"SkrytyBox"_s, u"Vynechat"_s, u"Popisek"_s, u"Hint Pocet"_s})
        EXPECT_EQ(Stored(key), u"<none>"_s) << key.toStdString();
    // Qt names some of its inner helper widgets with a "qt_" prefix, and the walk meets them as
    // children. A line starting with "=" would come from a control without a name.
    for (const QString& line : doc.FindSection(S).Lines())
        EXPECT_FALSE(line.startsWith(u"qt_"_s) || line.startsWith(u'=')) << line.toStdString();
}

TEST_F(ControlBindingTest, NegativePanelAsStartIsBound)
{
    w.FillA();
    // The negative tag of a panel counts only when the walk comes to it from above. As the
    // starting component it is entered, and Pocet, which lies outside it, is not written.
    WorkControlsEx(doc, dwWrite, w.hidden, S);
    EXPECT_EQ(Stored(u"Skryta"_s), u"skrytá A"_s);
    EXPECT_EQ(Stored(u"SkrytyBox"_s), u"1"_s);
    EXPECT_EQ(Stored(u"Pocet"_s), u"<none>"_s);
}

TEST_F(ControlBindingTest, StringGridIsWrittenOnly)
{
    // The window is used as built, since neither fill method touches the grid. Rows counts the two
    // data rows, while Items lists the key column with its heading, giving "Klíč,A,B".
    WorkControls(doc, true, w.root.get(), S);
    EXPECT_EQ(Stored(u"Tabulka.Rows"_s), u"2"_s);
    EXPECT_EQ(Stored(u"Tabulka.Rows.type"_s), u"2"_s);
    EXPECT_EQ(Stored(u"Tabulka.Items"_s), u"Klíč,A,B"_s);
    EXPECT_EQ(Stored(u"Tabulka.0"_s), u"A,\" 1 \""_s);
    EXPECT_EQ(Stored(u"Tabulka.1"_s), u"B,2"_s);
    EXPECT_EQ(Stored(u"Tabulka.A"_s), u"1"_s);
    EXPECT_EQ(Stored(u"Tabulka.B"_s), u"2"_s);

    // The stored value is changed before reading. The grid still shows " 1 " afterwards, so
    // reading does not touch it.
    doc.WriteString(S, u"Tabulka.A"_s, wsString, u"99"_s);
    WorkControls(doc, false, w.root.get(), S);
    EXPECT_EQ(w.tabulka->item(0, 1)->text(), u" 1 "_s);

    // without a key column the row's index in the grid (the header row counted) is its key, so
    // a row's value follows under the next row's number
    w.tabulka->setProperty("tag", 0x0101);
    // A new document is needed here, as the Items line written above would still be found in the
    // old one.
    tDataFile other;
    WorkControls(other, true, w.root.get(), S);
    EXPECT_EQ(other.ReadString(S, u"Tabulka.Items"_s, u"<none>"_s), u"<none>"_s);
    EXPECT_EQ(other.ReadString(S, u"Tabulka.0"_s, {}), u"A,\" 1 \""_s);
    // Two things fall on key 1: the value of the first row and the whole line of the second. The
    // line is what can be read there, while key 2 holds the second row's value alone.
    EXPECT_EQ(other.ReadString(S, u"Tabulka.1"_s, {}), u"B,2"_s);
    EXPECT_EQ(other.ReadString(S, u"Tabulka.2"_s, {}), u"2"_s);

    // a hidden header is no fixed row
    w.tabulka->setProperty("tag", 256);
    // The window is never shown, so isVisible() would be false with or without this call. Only the
    // explicit hide() separates this case from the ones above.
    w.tabulka->horizontalHeader()->hide();
    tDataFile noHeader;
    WorkControls(noHeader, true, w.root.get(), S);
    EXPECT_EQ(noHeader.ReadString(S, u"Tabulka.Items"_s, {}), u"A,B"_s);
}

TEST_F(ControlBindingTest, DefaultsRecordedAndPut)
{
    w.FillA();
    // Defaults go into doc.Implic as name=value lines and not into section S. They use the same
    // text forms as the stored values, such as H,EPS for the check list.
    AssignImplic(doc, w.root.get());
    EXPECT_TRUE(doc.Implic.contains(u"Pocet=12"_s));
    EXPECT_TRUE(doc.Implic.contains(u"Skryta=skrytá A"_s)); // tags are not looked at
    EXPECT_TRUE(doc.Implic.contains(u"Sprinklery=1"_s));
    EXPECT_TRUE(doc.Implic.contains(u"Typ=2"_s));
    EXPECT_TRUE(doc.Implic.contains(u"Zarizeni=H,EPS"_s));
    EXPECT_TRUE(doc.Implic.contains(u"Tabulka.Rows=2"_s));

    // a later call appends; the first line of a name counts
    w.pocet->SetInteger(99);
    // Implic now has Pocet=12 and, further down, Pocet=99. Putting the defaults must give 12.
    AssignImplic(doc, w.root.get());
    w.FillB();
    // Reading a section keeps free text in the editable box, as the round trip shows. Putting
    // defaults looks for a matching item instead, so Material ends differently here.
    WorkControlsEx(doc, dwImplic, w.root.get(), S);
    EXPECT_EQ(w.pocet->GetInteger(), 12);
    EXPECT_EQ(w.plocha->GetFloat(), 24.5);
    EXPECT_EQ(w.nazev->Text(), u"Kancelář, 1. patro"_s);
    EXPECT_EQ(w.popis->toPlainText(), u"první řádek\ndruhý, s čárkou\n\"uvozovky\""_s);
    EXPECT_TRUE(w.sprinklery->isChecked());
    EXPECT_TRUE(w.varB->isChecked());
    EXPECT_EQ(w.material->currentText(), u"Beton"_s); // "Sklo" matches no item: item 0
    EXPECT_EQ(w.typ->currentIndex(), 2);
    // FillB checked this item. The recorded list H,EPS does not name it, so the check has to be
    // cleared and not just the named items set.
    EXPECT_EQ(w.zarizeni->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.rezimGroup->checkedId(), 1);
    EXPECT_EQ(w.text->toPlainText(), u"Tučný text\ndruhý"_s);
    EXPECT_EQ(w.text2->toPlainText(), u"Obyčejný tučný\ndruhý"_s);
    EXPECT_EQ(w.skryta->Text(), u"skrytá B"_s); // putting defaults keeps to the tags
}

TEST_F(ControlBindingTest, PuttingDefaultsSelectsFirstItemWhenNoneIsSelected)
{
    // No item is selected in Typ, and no button of Rezim has been checked since the window was
    // built, so both are recorded as -1.
    w.typ->setCurrentIndex(-1);
    AssignImplic(doc, w.root.get());
    EXPECT_TRUE(doc.Implic.contains(u"Typ=-1"_s));
    EXPECT_TRUE(doc.Implic.contains(u"Rezim=-1"_s));
    WorkControlsEx(doc, dwImplic, w.root.get(), S);
    // The recorded -1 is not put back literally: both controls move to their first entry, index 0
    // and id 0.
    EXPECT_EQ(w.typ->currentIndex(), 0);
    EXPECT_EQ(w.rezimGroup->checkedId(), 0);
}

TEST_F(ControlBindingTest, EmptyFieldsAndMissingKeys)
{
    // empty numeric fields and an empty rich-text editor round-trip as empty
    WorkControls(doc, true, w.root.get(), S);
    // An empty editor writes its type line but no value line. Reading such a pair still has to
    // empty the editor that FillA has filled in the meantime.
    EXPECT_EQ(Stored(u"Text"_s), u"<none>"_s);
    EXPECT_EQ(Stored(u"Text.type"_s), u"6"_s);
    w.FillA();
    WorkControls(doc, false, w.root.get(), S);
    EXPECT_EQ(w.pocet->Text(), u""_s);
    EXPECT_EQ(w.plocha->Text(), u""_s);
    EXPECT_TRUE(w.text->toPlainText().isEmpty());
    EXPECT_TRUE(w.text2->toPlainText().isEmpty());

    // a missing key leaves most controls as they are; memos and check lists are emptied
    tDataFile empty;
    // The window is filled again because the read above has just emptied it. What the next read
    // leaves alone can only be seen on controls that hold something.
    w.FillA();
    WorkControls(empty, false, w.root.get(), S);
    EXPECT_EQ(w.pocet->GetInteger(), 12);
    EXPECT_EQ(w.nazev->Text(), u"Kancelář, 1. patro"_s);
    EXPECT_TRUE(w.sprinklery->isChecked());
    EXPECT_EQ(w.typ->currentIndex(), 2);
    EXPECT_TRUE(w.popis->toPlainText().isEmpty());
    EXPECT_EQ(w.zarizeni->item(0)->checkState(), Qt::Unchecked);
}

TEST_F(ControlBindingTest, ReadOnlyDocumentAndEmptySectionAreLeftAlone)
{
    w.FillA();
    // A read-only document must not even gain an empty section from writing.
    doc.ReadOnly = true;
    WorkControls(doc, true, w.root.get(), S);
    EXPECT_FALSE(doc.SectionExists(S));
    // The flag is taken back so that the next check rests on the empty section name alone.
    doc.ReadOnly = false;
    WorkControls(doc, true, w.root.get(), QString());
    EXPECT_EQ(doc.Count(), 0);
}

// Object A is shown; object B is read with damaged values in some controls. Those controls must
// not keep A's values (the next save would write them into B), and every other control must get
// B's value.
TEST_F(ControlBindingTest, BadStoredValueGetsTheDefaultAndTheRestIsBound)
{
    w.FillB();
    w.nazev->SetText(u"B2"_s);
    WorkControls(doc, true, w.root.get(), S);
    // Pocet was stored as 1 and is emptied only now, so its recorded default differs from the
    // stored value and the checks can tell the two apart.
    w.pocet->SetText({});
    w.sprinklery->setChecked(false);
    AssignImplic(doc, w.root.get()); // defaults: Pocet empty, Sprinklery 0 (Typ, Plocha recorded too)

    doc.WriteString(S, u"Pocet"_s, wsString, u"dvanáct"_s);
    // This is no number even when the comma is taken as the decimal sign.
    doc.WriteString(S, u"Plocha"_s, wsString, u"x,y"_s);
    doc.WriteString(S, u"Sprinklery"_s, wsString, u"ano"_s); // not an integer: the read raises
    doc.WriteString(S, u"Typ"_s, wsString, u"?"_s);
    // The two editors are damaged at different stages. Text gets a string that is not in the
    // stored encoding, while Text2 gets a properly written stream whose content is not rich text.
    doc.WriteString(S, u"Text"_s, wsString, u"ZZ-not-hex"_s);
    doc.WriteStream(S, u"Text2"_s, QByteArray("no rich text at all"));
    // A number, but not a whole one, so it cannot be the id of a button.
    doc.WriteString(S, u"Rezim"_s, wsString, u"1.5"_s);

    w.FillA(); // the window shows object A
    // One call has to get through all the damaged values. Pocet and Plocha come early in the
    // window, so the checks on later controls show that a failed read does not end the walk.
    WorkControls(doc, false, w.root.get(), S);

    EXPECT_EQ(w.pocet->Text(), u""_s);          // recorded default
    EXPECT_EQ(w.plocha->GetFloat(), 1.0);       // recorded default
    EXPECT_FALSE(w.sprinklery->isChecked());    // recorded default
    EXPECT_EQ(w.typ->currentIndex(), 0);        // recorded default
    EXPECT_EQ(w.text->toPlainText(), u"B"_s);     // recorded default
    EXPECT_EQ(w.text2->toPlainText(), u"B"_s);    // recorded default
    EXPECT_EQ(w.rezimGroup->checkedId(), 2);    // recorded default
    // everything after the bad values is B's
    EXPECT_EQ(w.nazev->Text(), u"B2"_s);
    EXPECT_EQ(w.vyska->GetFloat(), 1.0);
    EXPECT_EQ(w.poznamka->text(), u"B"_s);
    EXPECT_TRUE(w.varA->isChecked());
    EXPECT_EQ(w.material->currentText(), u"Beton"_s);
    EXPECT_EQ(w.zarizeni->item(1)->checkState(), Qt::Checked);

    // without recorded defaults the controls are emptied
    tDataFile plain;
    // AssignImplic was not called for this document, so it holds no defaults to fall back on.
    // Poznamka gets a proper value and comes after Pocet in the window, which again shows that the
    // walk goes on.
    plain.WriteString(S, u"Pocet"_s, wsString, u"x"_s);
    plain.WriteString(S, u"Sprinklery"_s, wsString, u"x"_s);
    plain.WriteString(S, u"Poznamka"_s, wsString, u"C"_s);
    w.FillA();
    WorkControls(plain, false, w.root.get(), S);
    EXPECT_EQ(w.pocet->Text(), u""_s);
    EXPECT_FALSE(w.sprinklery->isChecked());
    EXPECT_EQ(w.poznamka->text(), u"C"_s);
}

TEST_F(ControlBindingTest, ClickHandlersRunAfterTheValueIsSet)
{
    w.FillA();
    WorkControls(doc, true, w.root.get(), S);
    AssignImplic(doc, w.root.get());
    w.FillB();

    // The three signals connected below are sent by Qt for user actions, not for setChecked or
    // setCurrentIndex. Entries in this list therefore come from the binding and not from FillA or
    // FillB.
    QStringList seen;
    QObject::connect(w.sprinklery, &QCheckBox::clicked, [&](bool on) { seen << u"box "_s + IntToStr(on); });
    QObject::connect(w.typ, &QComboBox::activated, [&](int i) { seen << u"typ "_s + IntToStr(i); });
    QObject::connect(w.rezimGroup, &QButtonGroup::idClicked, [&](int id) { seen << u"rezim "_s + IntToStr(id); });

    // Writing goes to a second document, so doc keeps set A for the read that follows.
    tDataFile scratch;
    WorkControls(scratch, true, w.root.get(), S);
    EXPECT_TRUE(seen.isEmpty()); // not when writing
    WorkControls(doc, false, w.root.get(), S);
    // Each connected control reports once, with its new value, in the order the controls have in
    // the window.
    EXPECT_EQ(seen, (QStringList{u"box 1"_s, u"typ 2"_s, u"rezim 1"_s}));
    seen.clear();
    // Set B is shown again so that putting the defaults has something to change. Its setters add
    // nothing to the cleared list.
    w.FillB();
    WorkControlsEx(doc, dwImplic, w.root.get(), S);
    EXPECT_EQ(seen, (QStringList{u"box 1"_s, u"typ 2"_s, u"rezim 1"_s}));
    seen.clear();
    AssignImplic(doc, w.root.get());
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(ControlBindingTest, PlainContainersAreWalkedNotBound)
{
    // a named group box that is no radio group is not bound itself, its controls are
    auto* box = new QGroupBox(w.root.get());
    // Unlike Rezim, this box holds no radio buttons, only a check box. It therefore gets no line
    // of its own, although it has a name.
    box->setObjectName(u"Skupina"_s);
    auto* inner = new QCheckBox(box);
    inner->setObjectName(u"Vnitrni"_s);
    inner->setChecked(true);
    WorkControls(doc, true, w.root.get(), S);
    EXPECT_EQ(Stored(u"Vnitrni"_s), u"1"_s);
    EXPECT_EQ(Stored(u"Skupina"_s), u"<none>"_s);
}

TEST_F(ControlBindingTest, ListBoxWithoutCheckableItemsIsNotBound)
{
    auto* list = new QListWidget(w.root.get());
    list->setObjectName(u"Seznam"_s);
    list->addItems({u"a"_s, u"b"_s});
    WorkControls(doc, true, w.root.get(), S);
    // The type line is the better one to test, since an empty control can write its type without a
    // value, as the empty rich-text editor does.
    EXPECT_EQ(Stored(u"Seznam.type"_s), u"<none>"_s);
}

// The flat look of the settings on a form's own tool buttons.
class AssignFlatTest : public test::SettingsFixture
{
protected:
    // Places tool buttons in each position that matters: directly on the form, with a negative
    // tag, in a panel, inside a line edit, and as parts of a TEditN and a toolbar. Only own and
    // inPanel are expected to follow the setting.
    AssignFlatTest()
    {
        auto* layout = new QVBoxLayout(&form);
        auto button = [&](QWidget* parent, int tag) {
            auto* b = new QToolButton(parent);
            b->setProperty("tag", tag);
            // The layout takes only the form's own buttons. The others stay inside the widget they
            // were created in.
            if (parent == &form)
                layout->addWidget(b);
            return b;
        };
        own = button(&form, 0);
        kept = button(&form, -1);
        auto* panel = new QWidget(&form);
        panel->setProperty("tag", -1); // only the starting component's tag stops the walk
        layout->addWidget(panel);
        inPanel = button(panel, 0);
        auto* edit = new QLineEdit(&form);
        layout->addWidget(edit);
        inEdit = button(edit, 0);
        auto* editN = new TEditN(&form);
        // The button has to be switched on before findChild can look for it. The test asserts that
        // both borrowed buttons were found.
        editN->SetButton(true);
        layout->addWidget(editN);
        ofEditN = editN->findChild<QToolButton*>();
        auto* bar = new QToolBar(&form);
        layout->addWidget(bar);
        // The toolbar creates this button itself for the action, so it is asked for it afterwards.
        ofBar = qobject_cast<QToolButton*>(bar->widgetForAction(bar->addAction(u"Akce"_s)));
    }

    // Writing the setting alone is not enough here: AssignFlat reads it and passes it to the
    // buttons, so the order of the two calls matters.
    void Apply(bool flat)
    {
        _Ini().WriteBool(u"Program"_s, u"Flat"_s, flat);
        AssignFlat(&form);
    }

    QWidget form;
    QToolButton *own, *kept, *inPanel, *inEdit, *ofEditN, *ofBar;
};

TEST_F(AssignFlatTest, OwnToolButtonsFollowTheSettingOthersKeepTheirLook)
{
    ASSERT_TRUE(ofEditN && ofBar);
    // The look of these two is set by the toolbar and by TEditN. It is noted before the first call
    // and compared with itself, not with a fixed value.
    const bool barLook = ofBar->autoRaise();
    const bool editNLook = ofEditN->autoRaise();
    AssignFlat(&form); // no value: not flat
    EXPECT_FALSE(own->autoRaise());
    // Both directions are tried, since a button that was made flat has to become raised again. For
    // kept and inEdit the pass with true is the telling one, as their look starts as not flat.
    for (bool flat : {true, false}) {
        Apply(flat);
        EXPECT_EQ(own->autoRaise(), flat);
        EXPECT_EQ(inPanel->autoRaise(), flat);
        EXPECT_FALSE(kept->autoRaise());
        EXPECT_FALSE(inEdit->autoRaise());
        EXPECT_EQ(ofEditN->autoRaise(), editNLook);
        EXPECT_EQ(ofBar->autoRaise(), barLook);
    }

    // The loop ended with false, so own is not flat at this point. If the form's negative tag did
    // not stop the walk, Apply(true) would make it flat.
    form.setProperty("tag", -1);
    Apply(true);
    EXPECT_FALSE(own->autoRaise());
}

} // namespace
} // namespace kx
