/*
 * Builds a panel of two boxes and fills it from the current row, which it pulls through the getter
 * given to Init; until then UpdateView does nothing. A description is fetched from the module by
 * its number and reaches the browser as HTML through a rich-text document. Both buttons run
 * SwitchView, which folds the lower box away, while aHeight carries the expanded height across a
 * collapse.
 */
#include "database/ui/ViewDB.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

TfrViewDB::TfrViewDB(QWidget* parent) : QFrame(parent)
{
    setObjectName(u"frViewDB1"_s);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    fZakladni = new QGroupBox(u"Základní informace"_s, this);
    auto* top = new QVBoxLayout(fZakladni);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btSkryt = new QToolButton(fZakladni);
    btSkryt->setObjectName(u"btSkryt"_s);
    btSkryt->setText(u"Skryje podrobnosti"_s);
    btZobrazit = new QToolButton(fZakladni);
    btZobrazit->setObjectName(u"btZobrazit"_s);
    btZobrazit->setText(u"Zobrazí podrobnosti"_s);
    // The panel starts expanded, so only the collapse button shows; SwitchView swaps the two.
    btZobrazit->hide();
    buttons->addWidget(btSkryt);
    buttons->addWidget(btZobrazit);
    top->addLayout(buttons);
    auto* form = new QFormLayout;
    auto field = [this, form](const QString& name, const QString& caption) {
        auto* e = new QLineEdit(fZakladni);
        e->setObjectName(name);
        e->setReadOnly(true);
        form->addRow(caption, e);
        return e;
    };
    edNazev = field(u"edNazev"_s, u"Název"_s);
    edPOex = field(u"edPOex"_s, u"Odolnost"_s);
    edVlastnosti = field(u"edVlastnosti"_s, u"Vlastnosti"_s);
    top->addLayout(form);
    v->addWidget(fZakladni);

    fSouhrn = new QGroupBox(u"Souhrné informace"_s, this);
    auto* bottom = new QVBoxLayout(fSouhrn);
    lcInfoLabel = new QLabel(u"Krátký popis, Číslo certifikátu, délka platnosti..."_s, fSouhrn);
    lcInfoLabel->setObjectName(u"lcInfoLabel"_s);
    RichView1 = new QTextBrowser(fSouhrn);
    RichView1->setObjectName(u"RichView1"_s);
    bottom->addWidget(lcInfoLabel);
    bottom->addWidget(RichView1, 1);
    v->addWidget(fSouhrn, 1);

    connect(btSkryt, &QToolButton::clicked, this, [this] { SwitchView(); });
    connect(btZobrazit, &QToolButton::clicked, this, [this] { SwitchView(); });
}

// Only stores the getter; a row appears with the next UpdateView. The module is not owned.
void TfrViewDB::Init(Tdm* dm, std::function<Tdm::tFieldValue()> row, bool isView)
{
    fDm = dm;
    fRow = std::move(row);
    fIsView = isView;
}

void TfrViewDB::UpdateView()
{
    if (!fRow)
        return;
    const Tdm::tFieldValue value = fRow();
    // With no current row the panel keeps the text it last showed.
    if (!value)
        return;
    edNazev->setText(value(u"FullNazev"_s).toString());
    edPOex->setText(value(u"FullOdolnost"_s).toString());
    edVlastnosti->setText(value(u"FullVlastnosti"_s).toString());
    lcInfoLabel->setText(Tdm::LittlePopis(value));
    // Zero stands for no description. A row without a GUID runs no query and stays at zero.
    int popis = 0;
    if (fIsView) {
        popis = value(u"DlouhyPopis"_s).toInt();
    } else if (fDm && fDm->Enabled() && !value(u"GUID"_s).toString().isEmpty()) {
        popis = fDm->Connection()
                    .SelectValue(u"select DlouhyPopis from KonstrukceView where GUID = ?"_s, {value(u"GUID"_s)})
                    .toInt();
    }
    QByteArray bytes;
    if (fDm && fDm->Enabled() && popis != 0) {
        try {
            bytes = fDm->LoadPopis(popis);
        } catch (const Exception&) {
            bytes.clear();  // a damaged description shows as none
        }
    }
    // Reached with no number, a disabled module or a failed load; clearing removes the previous
    // row's description.
    if (bytes.isEmpty()) {
        RichView1->clear();
        return;
    }
    RichDocument doc;
    try {
        doc.load(bytes);
        RichView1->setHtml(doc.document()->toHtml());
    } catch (const Exception&) {
        // A description in another format is shown as its text.
        RichView1->setPlainText(QString::fromUtf8(bytes));
    }
}

bool TfrViewDB::SwitchView()
{
    if (fExpanded) {
        if (aHeight == 0)
            aHeight = height();
        // The flag drops before the height is fixed, so resizeEvent does not record the collapsed
        // height. Expanded at 500 and folded to 120, the panel keeps aHeight at 500 and returns to
        // it.
        fExpanded = false;
        fSouhrn->hide();
        const int h = fZakladni->sizeHint().height() + contentsMargins().top() + contentsMargins().bottom() + 4;
        setFixedHeight(h);
        btZobrazit->show();
        btSkryt->hide();
    } else {
        fExpanded = true;
        // setFixedHeight pinned both limits; unless both are lifted, the resize below cannot take
        // effect.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        fSouhrn->show();
        if (aHeight > 0)
            resize(width(), aHeight);
        btSkryt->show();
        btZobrazit->hide();
    }
    emit Switched(fExpanded);
    return fExpanded;
}

// A collapsed panel only remembers the height for its next expansion; zero makes ExpHeight fall
// back to the current height.
void TfrViewDB::SetExpHeight(int h)
{
    aHeight = h;
    if (fExpanded && h > 0)
        resize(width(), h);
}

void TfrViewDB::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // Resizes while hidden or collapsed are ignored, so they cannot replace the remembered height.
    if (fExpanded && isVisible())
        aHeight = e->size().height();
}

} // namespace kx
