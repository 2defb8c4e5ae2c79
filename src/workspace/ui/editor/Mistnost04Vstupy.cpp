/*
 * Provides a room's inputs for the coefficients p1, p2, kp1 and kp2, the kind of burning matter
 * and the perimeter, placed inside the family area of the room panel. A value of kp1 or kp2 comes
 * from its default, from typing, or from a dialog or table, and the check box beside it tells
 * whether the default holds. Typed and picked values are also written straight to the section of
 * the current room, so they can be brought back when the default is switched off. User changes end
 * by reporting to the editor through wZmena, while inEdit separates them from values set by the
 * program.
 */
#include "workspace/ui/editor/Mistnost04Vstupy.h"

#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "standards/StandardsTables.h"
#include "standards/TablePicking.h"
#include "standards/ui/TablePicker.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/EditorControls.h"
#include "workspace/ui/editor/MistnostPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// These values index the kp2 arrays in LatkaClick and TabulkaKP2, so their order must match the
// order there.
enum { hlPevne, hlKapalne, hlPlynne };

const QString kVychozi = u"Výchozí hodnota"_s;
const QString kZadana = u"Zadaná hodnota"_s;

// kp1 holding its default is not stored, so the room's typed value stays for later (the
// calculation reads it only without the default); kp2 is always stored, as it is read always.
void Stored(TEditN* edit, bool stored)
{
    edit->setProperty("tag", stored ? kHintTag : -1);
}

} // namespace

tMistnost04Vstupy::tMistnost04Vstupy(T_Vypocet* editor, tMistnostPanel* panel)
    : QWidget(panel->pnRodina), fEditor(editor), fPanel(panel)
{
    setObjectName(u"pnMistnost04"_s);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);

    lbP1 = new QLabel(u"Koeficient"_s, this);
    P1M = NewEdit(this, u"P1M"_s, u"p1 [e.r.]:"_s, etFloat);
    P1M->setProperty("tag", kHintTag);
    P1M->SetButton(true);
    SetRange(P1M, ctMin, 0);
    lbP2 = new QLabel(u"Koeficient"_s, this);
    P2M = NewEdit(this, u"P2M"_s, u"p2 [e.r.]:"_s, etFloat);
    P2M->setProperty("tag", kHintTag);
    SetRange(P2M, ctMin, 0);
    g->addWidget(lbP1, 0, 0);
    g->addWidget(P1M, 0, 1);
    g->addWidget(lbP2, 1, 0);
    g->addWidget(P2M, 1, 1);
    lbPoznamka45 = new QLabel(u"Podle ČSN 73 0845 se nezadávájí koeficienty p1 a p2. "_s, this);
    lbPoznamka45->hide();
    g->addWidget(lbPoznamka45, 2, 0, 1, 3);

    Kp1Default = NewCheck(this, u"Kp1Default"_s, u"neznámý"_s);
    Kp1Default->setChecked(true);
    KP1M = NewEdit(this, u"KP1M"_s, u"kp1:"_s, etFloat);
    KP1M->SetButton(true);
    KP1M->SetFloat(0.9);
    SetRange(KP1M, ctMinEqMaxEq, 0, 1);
    Kp2Default = NewCheck(this, u"Kp2Default"_s, u"neznámý"_s);
    Kp2Default->setChecked(true);
    KP2M = NewEdit(this, u"KP2M"_s, u"kp2:"_s, etFloat);
    KP2M->SetButton(true);
    KP2M->SetFloat(1);
    SetRange(KP2M, ctMinEqMaxEq, 0, 1);
    KP2M->setProperty("tag", kHintTag);
    // Matches the ticked Kp1Default above. From here on Kp1Click, Typed and DialogKp1 keep the two
    // in step.
    Stored(KP1M, false);
    g->addWidget(KP1M, 3, 1);
    g->addWidget(Kp1Default, 3, 2);
    g->addWidget(KP2M, 4, 1);
    g->addWidget(Kp2Default, 4, 2);

    pnLatky = new QGroupBox(u" Hořlavé látky "_s, this);
    auto* ll = new QHBoxLayout(pnLatky);
    Pevne = NewRadio(pnLatky, u"Pevne"_s, u"Pevné"_s);
    Pevne->setChecked(true);
    Kapalne = NewRadio(pnLatky, u"Kapalne"_s, u"Kapalné"_s);
    Plynne = NewRadio(pnLatky, u"Plynne"_s, u"Plynné"_s);
    ll->addWidget(Pevne);
    ll->addWidget(Kapalne);
    ll->addWidget(Plynne);
    g->addWidget(pnLatky, 5, 0, 1, 3);

    Obvod = NewEdit(this, u"Obvod"_s, u"Obvod [m]:"_s, etFloat);
    Obvod->SetHint(u"Obvod místnosti - pro výpočet Sk"_s);
    SetRange(Obvod, ctMinEq, 0);
    g->addWidget(Obvod, 6, 1);
    g->addWidget(new QLabel(u"Obvod místnosti je potřebný v případě výpočtu Sk."_s, this), 7, 0, 1, 3);
    // The area of the panel must already have its layout when this object is created.
    panel->pnRodina->layout()->addWidget(this);

    // The textEdited signal comes from the user's typing and not from text set by the program, so
    // filling these fields does not report a change.
    const auto zmena = [this] { fEditor->wZmena(true); };
    for (TEditN* e : {P1M, P2M, Obvod})
        connect(e->Edit(), &QLineEdit::textEdited, this, zmena);
    // setChecked does not emit clicked. Typed, LatkaClick and the pickers rely on this: they
    // untick the box without Kp1Click or Kp2Click replacing the value they set.
    connect(Kp1Default, &QCheckBox::clicked, this, &tMistnost04Vstupy::Kp1Click);
    connect(Kp2Default, &QCheckBox::clicked, this, &tMistnost04Vstupy::Kp2Click);
    connect(KP1M->Edit(), &QLineEdit::textEdited, this, [this] { Typed(KP1M, Kp1Default, u"Kp1M"_s); });
    connect(KP2M->Edit(), &QLineEdit::textEdited, this, [this] { Typed(KP2M, Kp2Default, u"Kp2M"_s); });
    connect(KP1M, &TEditN::buttonClicked, this, &tMistnost04Vstupy::DialogKp1);
    connect(KP2M, &TEditN::buttonClicked, this, &tMistnost04Vstupy::TabulkaKP2);
    connect(P1M, &TEditN::buttonClicked, this, &tMistnost04Vstupy::TabulkaP1P2);
    for (QRadioButton* r : {Pevne, Kapalne, Plynne})
        connect(r, &QRadioButton::clicked, this, &tMistnost04Vstupy::LatkaClick);

    // The panel passes vp first and an second; an is stored under the key K_. Without a room there
    // is nowhere to write and both are dropped.
    connect(panel, &tMistnostPanel::obsahPrijat, this, [this](double vp, double an) {
        const QString section = RoomSection();
        if (section.isEmpty())
            return;
        fEditor->Data().WriteFloat(section, klic04::K_.Name(), an);
        fEditor->Data().WriteFloat(section, klic04::Vp.Name(), vp);
    });
    connect(panel, &tMistnostPanel::zatizeniZadano, this, &tMistnost04Vstupy::OnOffLatky);
    connect(panel, &tMistnostPanel::nactena, this, &tMistnost04Vstupy::OnOffLatky);
    // Here textChanged is used, which also reports text set by the program, so the matter group is
    // refreshed however the field gets its value.
    connect(panel->PNM->Edit(), &QLineEdit::textChanged, this, &tMistnost04Vstupy::OnOffLatky);
}

// An empty string stands for no current room, and callers test for it before they touch the data.
QString tMistnost04Vstupy::RoomSection() const
{
    tPol* room = fEditor->Mistnost();
    return room ? room->Section() : QString();
}

// A coefficient that is missing, stored as 0 or has no room to be read from becomes 1, the neutral
// factor. A stored 0.85 comes back as 0.85.
double tMistnost04Vstupy::StoredKp(const tKlic& key) const
{
    const QString section = RoomSection();
    const double kp = section.isEmpty() ? 0 : fEditor->Data().ReadFloat(section, key.Name(), 0);
    return kp == 0 ? 1 : kp;
}

// Codes other than these four leave the page as it stands. Code 45 replaces p1 and p2 with the
// note.
void tMistnost04Vstupy::SetNorma(int code)
{
    if (code != 4 && code != 344 && code != 42 && code != 45)
        return;
    // Shown again for the other codes of the family, so a warehouse shown before hides nothing.
    const bool sklad = code == 45;
    for (QWidget* w : std::initializer_list<QWidget*>{P1M, P2M, lbP1, lbP2})
        w->setVisible(!sklad);
    lbPoznamka45->setVisible(sklad);
}

// The last kind is the fallback: when neither Pevne nor Kapalne is checked, the result is
// hlPlynne.
int tMistnost04Vstupy::HorLatky() const
{
    if (Pevne->isChecked())
        return hlPevne;
    return Kapalne->isChecked() ? hlKapalne : hlPlynne;
}

// The matter can be chosen only while the room has no list stored under PnAn. Without a room the
// group stays enabled.
void tMistnost04Vstupy::OnOffLatky()
{
    const QString section = RoomSection();
    pnLatky->setEnabled(section.isEmpty()
                        || fEditor->Data().ReadCommaString(section, klic::PnAn.Name(), QString()).isEmpty());
}

// Ticking shows 0.9 for solid matter and 1.0 for the others. Unticking returns the value stored
// for the room, or 1 if there is none. The fill is enclosed in EditOff and EditOn so that it does
// not count as the user's editing.
void tMistnost04Vstupy::Kp1Click()
{
    const bool vychozi = Kp1Default->isChecked();
    fEditor->EditOff();
    Stored(KP1M, !vychozi);
    if (vychozi) {
        KP1M->SetFloat(HorLatky() == hlPevne ? 0.9 : 1.0);
        KP1M->SetHint(kVychozi);
    } else {
        KP1M->SetFloat(StoredKp(klic04::Kp1M));
    }
    fEditor->EditOn();
    fEditor->wZmena(true);
}

// The default is 1 for every kind of matter. There is no call to Stored as in Kp1Click, since this
// field keeps its tag in both states.
void tMistnost04Vstupy::Kp2Click()
{
    const bool vychozi = Kp2Default->isChecked();
    fEditor->EditOff();
    if (vychozi) {
        KP2M->SetFloat(1);
        KP2M->SetHint(kVychozi);
    } else {
        KP2M->SetFloat(StoredKp(klic04::Kp2M));
    }
    fEditor->EditOn();
    fEditor->wZmena(true);
}

// Writes the value at once, so that ticking the default and unticking it again finds it through
// StoredKp. Text that is not a value is not written, yet the default is still switched off.
void tMistnost04Vstupy::Typed(TEditN* edit, QCheckBox* byDefault, const QString& key)
{
    if (!fEditor->inEdit())
        return;
    const QString section = RoomSection();
    if (!section.isEmpty() && edit->IsValue())
        fEditor->Data().WriteFloat(section, key, edit->GetFloat());
    byDefault->setChecked(false);
    if (edit == KP1M)
        Stored(edit, true);
    edit->SetHint(kZadana);
    fEditor->wZmena(true);
}

void tMistnost04Vstupy::LatkaClick()
{
    // Loading fires this too: only a user's choice takes the kp2 stored for the matter, also
    // while kp2 is "neznámý". A stored kp2 is known: left ticked, a reopened room would show 1
    // for what it was calculated with.
    if (fEditor->inEdit()) {
        static const tKlic* const klice[] = {&klic04::KP2T, &klic04::KP2K, &klic04::KP2P};
        const QString section = RoomSection();
        const tKlic& klic = *klice[HorLatky()];
        // With 0.8 stored for liquids, choosing them shows 0.8 and unticks the default. With
        // nothing stored the field shows 1 and the box stays as it was.
        const bool known = !section.isEmpty() && fEditor->Data().ReadFloat(section, klic.Name(), 0) != 0;
        KP2M->SetFloat(StoredKp(klic));
        if (known && Kp2Default->isChecked()) {
            Kp2Default->setChecked(false);
            KP2M->SetHint(kZadana);
        }
    }
    // Runs during loading as well, because the default of kp1 depends on the matter and has to
    // follow it.
    if (Kp1Default->isChecked())
        KP1M->SetFloat(HorLatky() == hlPevne ? 0.9 : 1.0);
    fEditor->wZmena(true);
}

// Does nothing without a room or without a dialog assigned to fDialogKp1. The dialog starts from
// the shown value and returns its result in the same variable; if it reports false, the field, the
// box and the data stay untouched.
void tMistnost04Vstupy::DialogKp1()
{
    const QString section = RoomSection();
    if (section.isEmpty() || !fDialogKp1)
        return;
    double kp1 = KP1M->GetFloat();
    QString popis;
    if (!fDialogKp1(section, kp1, popis))
        return;
    Kp1Default->setChecked(false);
    Stored(KP1M, true);
    KP1M->SetFloat(kp1);
    KP1M->SetHint(popis);
    fEditor->Data().WriteFloat(section, klic04::Kp1M.Name(), kp1);
    fEditor->wZmena(true);
}

void tMistnost04Vstupy::TabulkaKP2()
{
    const QString section = RoomSection();
    if (section.isEmpty())
        return;
    tDataFile& data = fEditor->Data();
    QStringList vyber;
    RResult r;
    if (!VyberZTabulky(data, section, klic04::TabulkaKP2.Name(), *StandardsTables::instance().TabKP2, r, vyber))
        return;
    // The values for all three kinds of matter are stored, not just the one in use, so LatkaClick
    // can later switch between them without opening the table again.
    data.WriteFloat(section, klic04::KP2T.Name(), r.KP2T());
    data.WriteFloat(section, klic04::KP2K.Name(), r.KP2K());
    data.WriteFloat(section, klic04::KP2P.Name(), r.KP2P());
    const double kp2[] = {r.KP2T(), r.KP2K(), r.KP2P()};
    Kp2Default->setChecked(false);
    KP2M->SetFloat(kp2[HorLatky()]);
    // Reads the value back from the field, so the stored number is the one the field holds.
    data.WriteFloat(section, klic04::Kp2M.Name(), KP2M->GetFloat());
    KP2M->SetHint(ZalomitHint(vyber.join(u", "_s)));
    fEditor->wZmena(true);
}

// Unlike the kp2 table, this one writes neither coefficient to the data itself; it only fills the
// fields and reports the change.
void tMistnost04Vstupy::TabulkaP1P2()
{
    const QString section = RoomSection();
    if (section.isEmpty())
        return;
    tDataFile& data = fEditor->Data();
    QStringList vyber;
    RResult r;
    if (!VyberZTabulky(data, section, klic04::TabulkaP1P2.Name(), *StandardsTables::instance().TabP1P2, r, vyber))
        return;
    P1M->SetFloat(r.P1());
    P2M->SetFloat(r.P2());
    // Only the part of the first chosen text before the character with code 1 is used. Text
    // without that character is taken whole, and an empty choice leaves just the label in both
    // hints.
    const QString skupina = vyber.isEmpty() ? QString() : vyber.first().section(QChar(1), 0, 0);
    P1M->SetHint(u"Skupina výrob a provozů: "_s + skupina);
    P2M->SetHint(u"Skupina výrob a provozů: "_s + skupina);
    fEditor->wZmena(true);
}

} // namespace kx
