/*
 * Drives the escape route page of the compartment editor through its real controls and checks what
 * it shows, enables and stores. The entry tests type a route, save the window's document, then
 * read the file back twice: as raw keys, and as a headless document whose calculated result must
 * equal the one on the page. Other tests walk tables of cases for the route type, the gallery kind
 * and the limit length extensions, or answer the room dialog. One test reads the model's source
 * text to find keys that no control carries. Open must come before anything that uses the editor
 * or window.
 */
#include "support/Paths.h"
#include "workspace/ui/PageFixture.h"

#include "support/ui/ModalDriver.h"

#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "model/common/Cesta.h"
#include "model/common/Mistnost.h"
#include "model/common/Varianta.h"
#include "model/document/Dokument.h"
#include "workspace/ui/dialogs/ColumnList.h"
#include "workspace/ui/dialogs/Vybery.h"
#include "workspace/ui/editor/CestyPage.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// The route of that GUID in a headless document.
tCesta* Cesta(const tDokument& doc, const QString& guid)
{
    // The search goes down from compartments to variants to routes, and the casts skip items of
    // another type. The route found belongs to the document, so doc must outlive the pointer.
    for (const tPolItem& u : doc.Useky().Items())
        if (auto* usek = dynamic_cast<tUsek*>(u.object))
            for (const tPolItem& v : usek->VCesty().Items())
                if (auto* var = dynamic_cast<tVarCesty*>(v.object))
                    for (tCesta* c : var->Cesty())
                        if (c->ReadGUID() == guid)
                            return c;
    // Null means no route has the GUID, so callers assert on the result.
    return nullptr;
}

// A stored value as the calculation reads it.
struct tKlic
{
    QString section;
    const char16_t* key;
    // Check boxes and list indexes are compared as numbers too: a ticked box is 1, a cleared one
    // 0.
    double value;
};

// Adds to the page fixture the steps that the route tests share: reaching controls, making a
// variant and a route, and comparing a saved route with the window.
class CestyPageTest : public test::PageFixture
{
protected:
    tCestyPage& P() const { return *editor->CestyPage(); }
    template <typename T>
    T* C(const QString& name) const
    {
        // A function that returns a value cannot use ASSERT, so a missing or wrongly typed control
        // is recorded as a failure and null is returned.
        T* c = editor->ControlAs<T>(name);
        EXPECT_TRUE(c) << name.toStdString();
        return c;
    }
    // A route variant of the type as the new-variant dialog makes it, shown in the editor.
    tPol* NovaVarianta(const QString& name, int typ)
    {
        auto* u = dynamic_cast<tUsek*>(Usek());
        tSeznamVar& list = u->VCesty();
        // The variant gets its new-object defaults first and its type afterwards, so that the
        // defaults cannot overwrite the type.
        tPol& v = list.Append(u->CreateVarCesty(name));
        v.MakeNew();
        v.WriteInteger(u"TypCesty"_s, typ);
        // The new variant is last in the list. It is made current before the editor is told of the
        // change, so that the editor shows this one and the next route goes into it.
        list.wIndex(list.Count() - 1);
        editor->ChangeSeznam(list);
        QApplication::processEvents();
        return &v;
    }
    // A new route of the current variant (with its first segment), through the list's button.
    void NovaCesta()
    {
        Click(C<QToolButton>(u"sbNewCesta"_s));
        // An ASSERT in a helper leaves only the helper; the calling test runs on with the failure
        // recorded.
        ASSERT_GT(editor->ListBoxOf(5)->count(), 0);
        ASSERT_FALSE(P().PocOsobSamPoh->isHidden());
        ASSERT_TRUE(P().pcCestyExt->isVisible());
    }
    // Saves, reads the file back and calculates it headless: the stored keys and the route's
    // result are those of the window.
    void OvereniUlozeni(const std::vector<tKlic>& keys)
    {
        // List 4 holds the routes and list 5 the segments of the current route; the tests take
        // their section names from the same two lists.
        tPol* cesta = editor->Seznam(4).AktPol();
        ASSERT_TRUE(cesta);
        // Calculated on the spot, so that the label read next holds the result of the values just
        // typed.
        editor->VypocetCesty();
        const QString shown = C<QLabel>(u"pnVysledkuCesty"_s)->text().trimmed();
        EXPECT_FALSE(shown.isEmpty());
        // The reopened document has objects of its own, so the route can be found there only by
        // its GUID, not by this pointer.
        const QString guid = cesta->ReadGUID();
        window->Save(false);
        const auto saved = tDataFile::CreateFromFile(file);
        // The default of -99 is none of the expected values, so a key missing from the file fails
        // instead of passing as a zero.
        for (const tKlic& k : keys)
            EXPECT_DOUBLE_EQ(saved->ReadFloat(k.section, QString::fromUtf16(k.key), -99), k.value)
                << QString::fromUtf16(k.key).toStdString();
        auto doc = tDokument::Open(file);
        doc->Prepocitej();
        tCesta* headless = Cesta(*doc, guid);
        ASSERT_TRUE(headless);
        // Both texts are trimmed, so that only the result counts and not the padding of the label.
        EXPECT_EQ(headless->GetResult().trimmed(), shown);
    }
};

// Every key the route objects read is a control of one of the two editors (the route's own on
// the route page, the compartment's elsewhere) or one the objects keep themselves.
TEST_F(CestyPageTest, EveryKeyTheRoutesReadIsAControl)
{
    Open(u"kancelare"_s, 2);
    QSet<QString> controls;
    // The controls of both families are gathered, because the sources read below include the 02
    // and the 04 routes.
    for (T_Vypocet* e : {window->AktVypocet(2), window->AktVypocet(4)})
        for (const QWidget* root : e->Roots())
            for (const QWidget* w : root->findChildren<QWidget*>())
                if (!w->objectName().isEmpty())
                    controls.insert(w->objectName().toCaseFolded());
    // the lists of the objects, the route's rooms, the compartment's calculated a and the
    // compartment's keys of the coefficient dialogs
    const QSet<QString> own{u"cesta"_s, u"cesty"_s,       u"místnosti"_s, u"a"_s,
                            u"cx"_s,    u"cbsamhaszar"_s, u"cbsamodv"_s,  u"dc3x"_s};
    // The sources are located relative to the test data, so this test needs the source tree beside
    // it.
    const QDir src(QDir(kx::test::DataDir()).absoluteFilePath(u"../../src/model"_s));
    // the keys are the schema's constants (klic::Name), named without diacritics
    const QRegularExpression read(uR"re(Read(?:Bool|Integer|Float|Str)\((?:klic0[24]|klic)::(\w+))re"_s);
    // Decomposition splits an accented letter into its base and a mark, and the mark is dropped:
    // Místnosti becomes mistnosti. Controls, own keys and source constants all pass through here,
    // so they compare equal whatever their accents or case.
    auto plain = [](const QString& key) {
        QString p;
        for (const QChar c : key.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing)
                p.append(c);
        return p.toCaseFolded();
    };
    QSet<QString> plainControls;
    for (const QString& c : controls)
        plainControls.insert(plain(c));
    QSet<QString> plainOwn;
    for (const QString& o : own)
        plainOwn.insert(plain(o));
    int count = 0;
    for (const QString& name : {u"common/Cesta.cpp"_s, u"csn0802/Cesta02.cpp"_s, u"csn0804/Cesta04.cpp"_s}) {
        QFile f(src.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto it = read.globalMatch(text); it.hasNext();) {
            // The capture is the constant's name after the colons, so ReadInteger(klic::TypCesty
            // would yield TypCesty. A key read through anything but such a constant is not seen by
            // this test.
            const QString key = it.next().captured(1);
            ++count;
            EXPECT_TRUE(plainControls.contains(plain(key)) || plainOwn.contains(plain(key)))
                << "the routes read \"" << key.toStdString() << "\", which no control carries";
        }
    }
    // Without a minimum the test would pass if the expression stopped matching the sources and
    // nothing was compared.
    EXPECT_GT(count, 25) << "the model's sources were found";
}

TEST_F(CestyPageTest, ARouteOfTheFamily02EnteredThroughTheControlsIsWhatTheHeadlessToolCalculates)
{
    Open(u"kancelare"_s, 2);
    Page(editor->tsCesty);
    // The example already has one variant, so a route can be added at once, with no variant made
    // first.
    ASSERT_EQ(editor->ListBoxOf(3)->count(), 1);
    NovaCesta();
    tCestyPage& p = P();
    Type(p.PocOsobSamPoh, u"25"_s);
    Type(p.PocOsobOmPoh, u"3"_s);
    Type(p.PocOsobNepoh, u"1"_s);
    Choose(C<QComboBox>(u"ZmenitO25"_s), 1);
    // The extension boxes lie on this sub-page, which has to be in front before they can be
    // clicked.
    p.pcCestyExt->setCurrentWidget(p.tsExtEdit);
    Click(p.ProdlouzeniC);
    EXPECT_TRUE(p.SousedniUsek->isEnabled());
    Type(p.SousedniUsek, u"4"_s);
    // Choosing a gallery kind brings its own sub-page to the front, away from the extensions.
    Choose(p.TypPavlace, 1);
    EXPECT_EQ(p.pcCestyExt->currentWidget(), p.tsPavlace);
    // The box starts ticked, so this click clears it and opens A for typing; that is why AzVypoctu
    // is expected as 0 below.
    Click(p.AzVypoctu);
    EXPECT_FALSE(p.A->ReadOnly());
    // Typed with a decimal comma, yet expected in the file as the number 0.9.
    Type(p.A, u"0,9"_s);
    Click(p.Unik1);
    Click(p.VsechnySHZ);

    // The segment: the slope is asked for the stairs only.
    Type(p.DelkaCesty, u"30"_s);
    Type(p.SirkaCesty, u"1,65"_s);
    EXPECT_TRUE(p.SklonSchodu->isHidden());
    Choose(p.UnikPo, 1);
    EXPECT_FALSE(p.SklonSchodu->isHidden());
    Type(p.SklonSchodu, u"32"_s);
    EXPECT_TRUE(window->Modified());

    // The route's values and the segment's values lie in different sections, so both names are
    // taken while the new route and its segment are current.
    const QString cesta = editor->Seznam(4).AktPol()->Section();
    const QString usek = editor->Seznam(5).AktPol()->Section();
    OvereniUlozeni({{cesta, u"PocOsobSamPoh", 25},
                    {cesta, u"PocOsobOmPoh", 3},
                    {cesta, u"PocOsobNepoh", 1},
                    {cesta, u"ZmenitO25", 1},
                    {cesta, u"ProdlouzeniC", 1},
                    {cesta, u"SousedniUsek", 4},
                    {cesta, u"TypPavlace", 1},
                    {cesta, u"AzVypoctu", 0},
                    {cesta, u"A", 0.9},
                    {cesta, u"Unik1", 1},
                    {cesta, u"Unik2", 0},
                    {cesta, u"VsechnySHZ", 1},
                    {usek, u"DelkaCesty", 30},
                    {usek, u"SirkaCesty", 1.65},
                    {usek, u"UnikPo", 1},
                    {usek, u"SklonSchodu", 32}});
}

TEST_F(CestyPageTest, ARouteOfTheFamily04EnteredThroughTheControlsIsWhatTheHeadlessToolCalculates)
{
    Open(u"dilna"_s, 4);
    Page(editor->tsCesty);
    // This example has no variant, so the variant panel starts hidden. Making a variant shows it,
    // while the route panel stays hidden until a route exists.
    ASSERT_EQ(editor->ListBoxOf(3)->count(), 0);
    EXPECT_TRUE(C<QWidget>(u"pnVarCesty"_s)->isHidden());
    tPol* var = NovaVarianta(u"Únik z dílny"_s, 0);
    EXPECT_FALSE(C<QWidget>(u"pnVarCesty"_s)->isHidden());
    EXPECT_TRUE(C<QWidget>(u"pnUnikCesta"_s)->isHidden());
    NovaCesta();
    tCestyPage& p = P();
    Type(p.PocOsobSamPoh, u"20"_s);
    Type(p.PocOsobOmPoh, u"2"_s);
    auto* plocha = C<QComboBox>(u"PlochaNaOs"_s);
    // A new route starts with index 1, so choosing 2 is a real change and the stored 2 cannot be
    // the default.
    EXPECT_EQ(plocha->currentIndex(), 1);
    Choose(plocha, 2);
    Click(C<QCheckBox>(u"Zrychleni"_s));
    Type(p.DelkaCesty, u"12"_s);
    Type(p.SirkaCesty, u"1,5"_s);

    const QString cesta = editor->Seznam(4).AktPol()->Section();
    const QString usek = editor->Seznam(5).AktPol()->Section();
    // TiskVC is not touched by the test; its 1 has to come from making the variant.
    OvereniUlozeni({{var->Section(), u"TypCesty", 0},
                    {var->Section(), u"TiskVC", 1},
                    {cesta, u"PocOsobSamPoh", 20},
                    {cesta, u"PocOsobOmPoh", 2},
                    {cesta, u"PlochaNaOs", 2},
                    {cesta, u"Zrychleni", 1},
                    {usek, u"DelkaCesty", 12},
                    {usek, u"SirkaCesty", 1.5}});
}

// What the route type shows under each standard (a family hides what its standard lacks).
TEST_F(CestyPageTest, TheRouteTypeAndTheStandardChooseTheInputs)
{
    struct tPripad
    {
        // norma is written straight into the compartment and typ is the index chosen in the route
        // type box; the flags tell which inputs and tabs must then show.
        int norma, typ;
        bool provedeni, zpusob, castecne, typ34, spb, pavlac, rodina;
        bool obr1, obr2, prodlouzeni;
    };
    // rodina: ZmenitO25 in the 02 editor, PlochaNaOs in the 04 editor (unprotected routes only)
    // clang-format off
    const tPripad cases[] = {
        // norma typ prov.  způsob část.  typ34  SPB    pavlač rodina obr1   obr2   prodl.
        {2,   0,  false, false, false, false, false, true,  true,  true,  false, true},
        {2,   1,  true,  false, false, false, false, true,  true,  false, true,  true},
        {2,   2,  false, true,  false, false, false, false, false, true,  false, false},
        {2,   4,  false, true,  false, false, true,  false, false, true,  false, false},
        {33,  4,  false, true,  false, false, false, false, false, true,  false, false},
        {342, 2,  false, true,  false, true,  false, false, false, true,  false, false},
        {342, 5,  false, true,  false, false, true,  false, false, true,  false, false},
        {4,   0,  false, false, false, false, false, false, true,  true,  false, false},
        {4,   2,  false, true,  true,  false, false, false, false, true,  false, false},
        {4,   4,  false, true,  false, false, false, false, false, true,  false, false},
        {344, 2,  false, true,  false, true,  false, false, false, true,  false, false},
    };
    // clang-format on
    for (const int family : {2, 4}) {
        Open(family == 2 ? u"kancelare"_s : u"dilna"_s, family);
        Page(editor->tsCesty);
        tCestyPage& p = P();
        QWidget* rodina = editor->Control(family == 2 ? u"ZmenitO25"_s : u"PlochaNaOs"_s);
        // The cases overwrite the compartment's standard directly, so the original is kept and put
        // back after the family's last case.
        const int norma = Usek()->Norma;
        for (const tPripad& c : cases) {
            // Codes 4 and 344 belong to the 04 editor and the rest to the 02 editor; a case of the
            // other family waits for its own document.
            if ((c.norma == 4 || c.norma == 344) != (family == 4))
                continue;
            SCOPED_TRACE(testing::Message() << "norma " << c.norma << ", typ " << c.typ);
            Usek()->Norma = c.norma;
            p.TypCesty->setCurrentIndex(c.typ);
            // The handler is called by hand because the standard can change while the index stays.
            // From norma 2, typ 4 to norma 33, typ 4 the index is still 4, yet SPB has to
            // disappear.
            p.TypCestyClick();
            // isHidden asks whether the control itself was hidden. isVisible would also be false
            // for a control whose sub-page is merely not in front.
            EXPECT_EQ(!p.ProvedeniUseku->isHidden(), c.provedeni);
            EXPECT_EQ(!p.ZpusobUniku->isHidden(), c.zpusob);
            EXPECT_EQ(!p.TypCastecne->isHidden(), c.castecne);
            EXPECT_EQ(!p.Typ34->isHidden(), c.typ34);
            EXPECT_EQ(!p.SPB->isHidden(), c.spb);
            EXPECT_EQ(!p.TypPavlace->isHidden(), c.pavlac);
            EXPECT_EQ(!rodina->isHidden(), c.rodina);
            // A label goes with its box.
            EXPECT_EQ(!tCestyPage::LabelOf(p.SPB)->parentWidget()->isHidden(), c.spb);
            auto tab = [&p](QWidget* page) { return p.pcCestyExt->isTabVisible(p.pcCestyExt->indexOf(page)); };
            EXPECT_EQ(tab(p.tsObrazek1), c.obr1);
            EXPECT_EQ(tab(p.tsObrazek2), c.obr2);
            EXPECT_EQ(tab(p.tsExtEdit), c.prodlouzeni);
            if (c.typ > 1) {
                EXPECT_EQ(p.pcCestyExt->currentWidget(), p.tsObrazek1);
            }
        }
        Usek()->Norma = norma;
    }
}

// The gallery kind shows its sub-page and inputs; the hint names the kind.
TEST_F(CestyPageTest, TheGalleryKindShowsItsPage)
{
    Open(u"kancelare"_s, 2);
    Page(editor->tsCesty);
    tCestyPage& p = P();
    // Type 0 is one of the route types that offer the gallery under standard 2, so its box is
    // available here.
    p.TypCesty->setCurrentIndex(0);
    p.TypCestyClick();
    auto pavlace = [&p] { return p.pcCestyExt->isTabVisible(p.pcCestyExt->indexOf(p.tsPavlace)); };
    Choose(p.TypPavlace, 1);
    EXPECT_TRUE(pavlace());
    EXPECT_EQ(p.pcCestyExt->currentWidget(), p.tsPavlace);
    EXPECT_FALSE(p.Unik1->isHidden());
    EXPECT_FALSE(p.VsechnySHZ->isHidden());
    Choose(p.TypPavlace, 2);
    EXPECT_TRUE(pavlace());
    // Kind 2 keeps the gallery's sub-page but takes away Unik1, which kind 1 showed.
    EXPECT_TRUE(p.Unik1->isHidden());
    EXPECT_EQ(p.TypPavlace->toolTip(), u"Pavlač tvoží druhou či další UC z kteréhokoliv přilehlého PU"_s);
    Choose(p.TypPavlace, 0);
    EXPECT_FALSE(pavlace());
    // With the gallery's tab gone the page falls back to the first picture, so no hidden tab stays
    // current.
    EXPECT_EQ(p.pcCestyExt->currentWidget(), p.tsObrazek1);
    EXPECT_EQ(p.TypPavlace->toolTip(), u"Pavlače nejsou použity"_s);
}

// The extensions of the limit length: the common rule enables and disables them, the 02 editor
// makes d exclude the others and lets c take the neighbouring compartment.
TEST_F(CestyPageTest, TheExtensionsOfTheLimitLength)
{
    struct tPripad
    {
        int family;
        // Each letter is one click on that box, in order, so a repeated letter ticks it and clears
        // it again.
        const char* clicks;
        // A letter stands at its box's place and an underscore means no, so "ab__" is a and b
        // without c and d.
        const char* enabled; // of a, b, c, d
        const char* checked;
        bool sousedni;
    };
    const tPripad cases[] = {
        {4, "c", "__c_", "__c_", false},   {4, "cc", "abcd", "____", false}, {4, "a", "ab__", "a___", false},
        {4, "aa", "abcd", "____", false},  {4, "ab", "ab__", "ab__", false}, {4, "d", "___d", "___d", false},
        {2, "a", "abcd", "a___", false},   {2, "ad", "abcd", "___d", false}, {2, "dc", "abcd", "__c_", true},
        {2, "dcc", "abcd", "____", false}, {2, "bd", "abcd", "___d", false}, {2, "abd", "abcd", "___d", false},
    };
    // A document is opened only when the family changes, so the cases are grouped by family and
    // share one window in between.
    int open = 0;
    for (const tPripad& c : cases) {
        if (open != c.family) {
            Open(c.family == 2 ? u"kancelare"_s : u"dilna"_s, c.family);
            Page(editor->tsCesty);
            open = c.family;
        }
        SCOPED_TRACE(testing::Message() << "family " << c.family << ", clicks " << c.clicks);
        tCestyPage& p = P();
        QCheckBox* boxes[] = {p.ProdlouzeniA, p.ProdlouzeniB, p.ProdlouzeniC, p.ProdlouzeniD};
        // Each case starts with four cleared and enabled boxes. Enabling matters because the 04
        // rule disables boxes, and a click on a disabled box does nothing.
        for (QCheckBox* b : boxes) {
            b->setChecked(false);
            b->setEnabled(true);
        }
        p.SousedniUsek->setEnabled(false);
        // The letter's distance from 'a' is the index, so 'c' gives 2, ProdlouzeniC. In family 2
        // the clicks "dc" tick d, then c clears d and ticks itself, leaving "__c_" and the
        // neighbour's field enabled.
        for (const char* k = c.clicks; *k; ++k)
            boxes[*k - 'a']->click();
        QString enabled, checked;
        for (int i = 0; i < 4; ++i) {
            enabled += boxes[i]->isEnabled() ? QChar(u'a' + i) : u'_';
            checked += boxes[i]->isChecked() ? QChar(u'a' + i) : u'_';
        }
        EXPECT_EQ(enabled.toStdString(), c.enabled);
        EXPECT_EQ(checked.toStdString(), c.checked);
        EXPECT_EQ(p.SousedniUsek->isEnabled(), c.sousedni);
        // The neighbour's risk box has to follow the same condition as the neighbour's number.
        EXPECT_EQ(p.NeSousedniRiziko->isEnabled(), c.sousedni);
    }
}

// The persons of the route are those of the rooms picked for it; none picked, none.
TEST_F(CestyPageTest, PersonsFromTheRoomsPickedForTheRoute)
{
    Open(u"kancelare"_s, 2);
    Page(editor->tsCesty);
    tCestyPage& p = P();
    tPol* cesta = editor->Seznam(4).AktPol();
    ASSERT_TRUE(cesta);
    const QList<tPolItem>& rooms = window->Mistnosti()->Items();
    ASSERT_GE(rooms.size(), 3);
    QStringList names;
    int celkem = 0, omezene = 0, neschopne = 0;
    // Rooms 0 and 2 are picked and room 1 is left out, so adding up all rooms or only the first
    // ones would show.
    for (int i : {0, 2}) {
        names << rooms[i].text;
        celkem += rooms[i].object->ReadInteger(u"PocetOsob"_s);
        omezene += rooms[i].object->ReadInteger(u"PocetOsobO"_s);
        neschopne += rooms[i].object->ReadInteger(u"PocetOsobN"_s);
    }
    // With no persons in the rooms the sums would be zero, the same as with nothing picked.
    ASSERT_GT(celkem, 0);
    // Builds the action that answers the dialog. The names are captured by value because the
    // action runs later, when the dialog is open.
    auto pick = [](const QStringList& chosen) {
        return [chosen](QDialog* d) {
            auto* v = qobject_cast<T_VyberPolozky*>(d);
            ASSERT_TRUE(v);
            EXPECT_EQ(v->windowTitle(), u"Místností k únikové cestě"_s);
            for (int i = 0; i < v->cbMistnosti->count(); ++i) {
                QListWidgetItem* item = v->cbMistnosti->item(i);
                // Every item is set, not just the chosen ones, so ticks from an earlier pick are
                // cleared; an empty list unticks all.
                item->setCheckState(chosen.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
            }
            QTest::mouseClick(v->OKBtn, Qt::LeftButton);
        };
    };
    {
        // The driver has to exist before the click, since the modal dialog holds the click until
        // something closes it.
        test::ModalDriver driver(pick(names));
        Click(p.PocOsobSamPoh->SpeedButton());
        EXPECT_TRUE(driver.Seen());
    }
    // The two special groups are part of PocetOsob and are taken off here: 10 persons with 2 and 1
    // in those groups would leave 7.
    EXPECT_EQ(p.PocOsobSamPoh->GetInteger(), celkem - omezene - neschopne);
    EXPECT_EQ(p.PocOsobOmPoh->GetInteger(), omezene);
    EXPECT_EQ(p.PocOsobNepoh->GetInteger(), neschopne);
    // The route stores the names of the picked rooms as comma text, in the order of the room list.
    EXPECT_EQ(FromCommaText(cesta->ReadStr(u"Místnosti"_s)), names);
    EXPECT_TRUE(window->Modified());
    {
        // Confirming with nothing ticked is a valid answer: it zeroes the three counts and empties
        // the stored list, and the earlier persons do not stay.
        test::ModalDriver driver(pick({}));
        Click(p.PocOsobSamPoh->SpeedButton());
        EXPECT_TRUE(driver.Seen());
    }
    for (TEditN* e : {p.PocOsobSamPoh, p.PocOsobOmPoh, p.PocOsobNepoh})
        EXPECT_EQ(e->GetInteger(), 0) << e->objectName().toStdString();
    EXPECT_TRUE(cesta->ReadStr(u"Místnosti"_s).isEmpty());
}

} // namespace
