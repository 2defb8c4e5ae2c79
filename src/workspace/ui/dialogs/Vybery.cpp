/*
 * Two modal pickers built on one button row. The first shows candidates in a single-choice list
 * and hands back the chosen text and GUID as one tab-separated string, or the caller's own value
 * on cancel. The second shows a sorted tick list in columns, limited to one tick on request, and
 * replaces the caller's selection on OK only. Each entry function at the end of its section builds
 * the dialog on the stack over the active window, runs it and reads the result before the dialog
 * is destroyed.
 */
#include "workspace/ui/dialogs/Vybery.h"

#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "core/ui/FormPlacement.h"
#include "workspace/ui/dialogs/ColumnList.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

struct OkStorno
{
    QPushButton* ok;
    QPushButton* storno;
};

// Puts OK left and Storno right in a row appended to the layout. A middle button gets a stretch on
// both sides, so it stays centred. The buttons are wired to accept and reject here, and the dialog
// owns them as their parent.
OkStorno AddButtons(QDialog* dialog, QBoxLayout* layout, QPushButton* middle = nullptr)
{
    OkStorno b{new QPushButton(u"OK"_s, dialog), new QPushButton(u"Storno"_s, dialog)};
    b.ok->setObjectName(u"OKBtn"_s);
    b.ok->setDefault(true);
    b.storno->setObjectName(u"CancelBtn"_s);
    auto* row = new QHBoxLayout;
    row->addWidget(b.ok);
    row->addStretch();
    if (middle) {
        row->addWidget(middle);
        row->addStretch();
    }
    row->addWidget(b.storno);
    layout->addLayout(row);
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.storno, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

} // namespace

// --- T_VyberUsek ---

T_VyberUsek::T_VyberUsek(const QString& subject, const QString& current, const std::vector<rKandidat>& candidates,
                         QWidget* parent)
    : T_HelpDialog(parent), fCurrent(current), fCandidates(candidates)
{
    setObjectName(u"T_VyberUsek"_s);
    setWindowTitle(Format(u"Použít původní stav pro \"%s\"", {subject}));
    Useky = new QListWidget(this);
    Useky->setObjectName(u"Useky"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Useky, 1);
    const OkStorno b = AddButtons(this, layout);
    OKBtn = b.ok;
    CancelBtn = b.storno;

    // The current value has the shape Result() returns, text, tab, GUID, so only the part before
    // the first tab is compared. With "A", tab, "G1" the list preselects "A".
    const QString text = current.section(u'\t', 0, 0);
    for (const rKandidat& c : candidates) {
        Useky->addItem(c.text);
        // The currentRow test keeps the first match when several candidates share a text.
        if (c.text == text && Useky->currentRow() < 0)
            Useky->setCurrentRow(Useky->count() - 1);
    }
    // OK follows the selection. The call below sets the initial state, because the signal is
    // connected only after the list is filled.
    auto enable = [this] { OKBtn->setEnabled(!Useky->selectedItems().isEmpty()); };
    enable();
    connect(Useky, &QListWidget::itemSelectionChanged, this, enable);
    connect(Useky, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// Meaningful once exec() has returned, since it asks how the dialog ended. Cancelling or having
// nothing selected gives the incoming value back unchanged.
QString T_VyberUsek::Result() const
{
    const auto items = Useky->selectedItems();
    if (result() != QDialog::Accepted || items.isEmpty())
        return fCurrent;
    // Rows and candidates share one index because the list is filled in candidate order and never
    // sorted. Sorting the widget would return the wrong GUID.
    const rKandidat& c = fCandidates.at(Useky->row(items.first()));
    return c.text + u'\t' + c.guid;
}

QString Vyber_Usek(const QString& subject, const QString& current, const std::vector<rKandidat>& candidates)
{
    T_VyberUsek dialog(subject, current, candidates, QApplication::activeWindow());
    dialog.exec();
    return dialog.Result();
}

// --- T_VyberPolozky ---

T_VyberPolozky::T_VyberPolozky(const QString& title, int columns, bool one, const QStringList& selection,
                               const QStringList& all, QWidget* parent)
    : T_HelpDialog(parent), fOne(one)
{
    setWindowTitle(title);
    // One placement a column count.
    setObjectName(Format(u"%s_%d_", {u"T_VyberPolozky"_s, columns}));
    setSizeGripEnabled(true);
    cbMistnosti = new tColumnList(this);
    cbMistnosti->setObjectName(u"cbMistnosti"_s);
    cbMistnosti->setSelectionMode(QAbstractItemView::NoSelection);
    cbMistnosti->installEventFilter(this);
    btInverze = new QPushButton(u"Inverzní výběr"_s, this);
    btInverze->setObjectName(u"btInverze"_s);
    btInverze->setVisible(!one);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cbMistnosti, 1);
    const OkStorno b = AddButtons(this, layout, btInverze);
    OKBtn = b.ok;
    CancelBtn = b.storno;
    resize(360, 300);
    fCentreOnShow = false;
    ReadForm(_Ini(), this);
    // From here on a resize of the visible dialog counts as the user's. The default size and the
    // restored placement above must not set JeResize.
    fPlaced = true;
    cbMistnosti->SetColumns(columns);

    QStringList sorted = all;
    sorted.sort();
    for (const QString& s : sorted) {
        auto* item = new QListWidgetItem(s, cbMistnosti);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The ticks are set before itemChanged is connected, so filling the list doesn't start the
        // single-choice clearing below.
        item->setCheckState(selection.contains(s) ? Qt::Checked : Qt::Unchecked);
    }
    connect(btInverze, &QPushButton::clicked, this, &T_VyberPolozky::Inverze);
    connect(cbMistnosti, &QListWidget::itemChanged, this, [this](QListWidgetItem* changed) {
        if (!fOne || fTicking || changed->checkState() != Qt::Checked)
            return;
        // Unticking the others emits itemChanged again for each one that changes. The flag makes
        // those nested calls return at once.
        fTicking = true;
        for (int i = 0; i < cbMistnosti->count(); ++i)
            if (cbMistnosti->item(i) != changed)
                cbMistnosti->item(i)->setCheckState(Qt::Unchecked);
        fTicking = false;
    });
    cbMistnosti->setStyleSheet(u"QListWidget { background: palette(tooltip-base); }"_s);
}

// The placement is saved only after a resize, whether the dialog was accepted or cancelled.
T_VyberPolozky::~T_VyberPolozky()
{
    if (JeResize)
        WriteForm(_Ini(), this);
}

QStringList T_VyberPolozky::Ticked() const
{
    QStringList ticked;
    for (int i = 0; i < cbMistnosti->count(); ++i)
        if (cbMistnosti->item(i)->checkState() == Qt::Checked)
            ticked.append(cbMistnosti->item(i)->text());
    return ticked;
}

void T_VyberPolozky::Inverze()
{
    cbMistnosti->setUpdatesEnabled(false);
    // Suppresses the single-choice handler while states flip, so that no tick made here clears the
    // others.
    fTicking = true;
    for (int i = 0; i < cbMistnosti->count(); ++i) {
        auto* item = cbMistnosti->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    fTicking = false;
    cbMistnosti->setUpdatesEnabled(true);
}

// With something already ticked, Enter can confirm at once. Otherwise the keyboard starts in the
// list.
void T_VyberPolozky::showEvent(QShowEvent* e)
{
    T_HelpDialog::showEvent(e);
    if (!Ticked().isEmpty())
        OKBtn->setFocus();
    else
        cbMistnosti->setFocus();
}

void T_VyberPolozky::resizeEvent(QResizeEvent* e)
{
    T_HelpDialog::resizeEvent(e);
    if (fPlaced && isVisible())
        JeResize = true;
}

bool T_VyberPolozky::eventFilter(QObject* watched, QEvent* e)
{
    // The window colour while the list has the focus, the info colour otherwise.
    if (watched == cbMistnosti && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        cbMistnosti->setStyleSheet(e->type() == QEvent::FocusIn
                                       ? u"QListWidget { background: palette(base); }"_s
                                       : u"QListWidget { background: palette(tooltip-base); }"_s);
    // The event is passed on after the recolouring, so the list still gets its focus change unless
    // the base class filters it.
    return T_HelpDialog::eventFilter(watched, e);
}

// The selection is both the initial ticks and the result. Entries of it that aren't in the full
// list are dropped on OK, because only shown items can be ticked.
bool Vyber_Polozky(const QString& title, int columns, bool one, QStringList& selection, const QStringList& all)
{
    T_VyberPolozky dialog(title, columns, one, selection, all, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    selection = dialog.Ticked();
    return true;
}

} // namespace kx
