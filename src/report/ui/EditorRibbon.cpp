// The editing commands of the template editor's ribbon: fonts, paragraph styles, lists, tables,
// pictures, links, page breaks, find and replace, page setup and the header and footer.
#include "report/ui/Editor.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "core/text/NumberFormat.h"
#include "core/ui/MsgBox.h"
#include "report/Markers.h"
#include "report/PageEngine.h"
#include "report/ui/EditorObsahu.h"
#include "report/ui/EditorPage.h"
#include "report/ui/TemplateCommands.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>
#include <QUrl>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Page measures are kept in millimetres and the text is laid out in pixels at 96 per inch, so one
// millimetre is about 3.78 pixels. The 210 mm width of an A4 sheet, for example, becomes about 794
// pixels.
constexpr double PixelsPerMm = 96 / 25.4;
// ChangeIndent and SetList share this step, so ending a list takes back exactly the indent that
// starting it added. Text moved in once lies at 24 pixels, and moved in twice at 48.
constexpr double IndentStep = 24; // pixels per indent step

// OK and "Storno" of the editor's small dialogs.
QDialogButtonBox* OkStorno(QDialog& d)
{
    // The box becomes a child of the dialog, which deletes it together with its other widgets. OK
    // accepts at once without a check, so PageSetupDialog, which has to test the margins first,
    // wires its own buttons instead of calling this.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Storno"_s);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    return buttons;
}

// Sizes are in millimetres with the shorter side as the width. PageSetupDialog compares them with
// the sorted sides of the current paper and keeps the orientation apart, so an entry must not be
// stored in landscape.
struct Paper
{
    const char16_t* name;
    double width, height;
};
// The caption may round the size, as the last entry does with 215.9 × 279.4. The dialog therefore
// matches the numbers with a tolerance and not the text.
constexpr Paper Papers[] = {{u"A4 (210 × 297 mm)", 210, 297},
                            {u"A3 (297 × 420 mm)", 297, 420},
                            {u"A5 (148 × 210 mm)", 148, 210},
                            {u"Letter (216 × 279 mm)", 215.9, 279.4}};

} // namespace

// The grid under "Tabulka": the size is the cell under the mouse, a click inserts it.
class TableSizePicker : public QWidget
{
public:
    // Cell is the pitch of the grid in pixels, with the gap between the squares included. Hit
    // testing, painting and the widget's fixed size all derive from these three values, so they
    // can be changed here alone.
    static constexpr int Rows = 8, Columns = 10, Cell = 18;
    explicit TableSizePicker(std::function<void(int, int)> picked, QWidget* parent = nullptr)
        : QWidget(parent), fPicked(std::move(picked))
    {
        setObjectName(u"TableSizePicker"_s);
        // Without tracking, move events arrive only while a button is held down, and the
        // highlighted size would not follow a hovering mouse.
        setMouseTracking(true);
        // The size comes to 181 × 164 pixels: ten columns of 18 and one pixel for the last
        // outline, then eight rows of 18 and a strip of 20 for the caption.
        setFixedSize(Columns * Cell + 1, Rows * Cell + 20);
    }
    QSize sizeAt(QPoint p) const
    {
        // The result counts cells from 1, with the columns as its width and the rows as its
        // height. The point (40, 20) gives 40 / 18 + 1 = 3 columns and 20 / 18 + 1 = 2 rows.
        // Points beside the grid or on the caption strip are clamped, so y = 150 gives row 8 and
        // not 9.
        return QSize(std::clamp(p.x() / Cell + 1, 1, Columns), std::clamp(p.y() / Cell + 1, 1, Rows));
    }
    // Rows come first in the text, as they do in the callback's arguments, while QSize has the
    // width first. That is why the height is filled in before the width.
    QString caption() const { return u"Tabulka %1 × %2"_s.arg(fHover.height()).arg(fHover.width()); }

protected:
    void mouseMoveEvent(QMouseEvent* e) override
    {
        fHover = sizeAt(e->position().toPoint());
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The size is computed again from the place of the release and not taken from fHover, so a
        // click counts even when no move event came before it.
        const QSize s = sizeAt(e->position().toPoint());
        // A widget embedded in a menu does not close it by itself. The menu is closed before the
        // callback runs, so that the popup is gone when the table is inserted. A picker whose
        // parent is not visible skips this and still reports the size.
        if (QWidget* menu = parentWidget(); menu && menu->isVisible())
            menu->close();
        fPicked(s.height(), s.width());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c) {
                // The square is two pixels smaller than the pitch, which leaves a gap between
                // neighbours even with the outline drawn around it.
                const QRect cell(c * Cell, r * Cell, Cell - 2, Cell - 2);
                // Indexes count from 0 and fHover from 1, so the comparison is strict: a hover of
                // 3 columns lights the indexes 0, 1 and 2.
                p.fillRect(cell, r < fHover.height() && c < fHover.width() ? QColor(255, 200, 120) : Qt::white);
                p.setPen(Qt::gray);
                p.drawRect(cell);
            }
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, Rows * Cell, width(), 20), Qt::AlignCenter, caption());
    }

private:
    std::function<void(int, int)> fPicked;
    // A picker that no mouse has entered yet shows a 1 × 1 table, which is also the smallest size
    // that sizeAt returns.
    QSize fHover{1, 1};
};

QWidget* T_Editor::AddRibbonPage(const QString& name, const QString& caption)
{
    auto* w = new QWidget(fRibbon);
    w->setObjectName(name);
    // The page creating methods cast this layout back to QHBoxLayout to add a stretch behind their
    // last group. Another kind of layout here would break those static casts.
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(2, 2, 2, 2);
    h->setSpacing(8);
    fRibbon->addTab(w, caption);
    return w;
}

void T_Editor::CreateFormatGroups(QWidget* domu)
{
    // The groups used in this method are fetched by name and not created, so they must exist
    // before it runs. The combos are inserted in front of the actions a group already has. On an
    // empty bar value(0) is a null pointer, and insertWidget then appends.
    QToolBar* g = Group(u"grPismo"_s);
    fFont = new QFontComboBox(g);
    fFont->setObjectName(u"cbPismo"_s);
    fFont->setToolTip(u"Písmo"_s);
    g->insertWidget(g->actions().value(0), fFont);
    // textActivated reports a choice made by the user and not a change made by code.
    // UpdateFormatControls can therefore show the caret's font without applying it to the text.
    connect(fFont, &QFontComboBox::textActivated, this, [this](const QString& f) { SetFontFamily(f); });
    fSize = new QComboBox(g);
    fSize->setObjectName(u"cbVelikost"_s);
    fSize->setEditable(true);
    fSize->setToolTip(u"Velikost písma"_s);
    for (int s : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        fSize->addItem(QString::number(s));
    // Index 1 is the place right behind the font combo, which was inserted at the front just
    // before and counts as an action of the bar.
    g->insertWidget(g->actions().value(1), fSize);
    connect(fSize, &QComboBox::textActivated, this, [this](const QString& s) {
        // The box is editable, so a size such as 10,5 can be typed as well as picked, if
        // TryStrToFloat accepts the text. Text that is no number or lies outside 1 to 1638 is
        // ignored, and the document stays as it is.
        double v = 0;
        if (TryStrToFloat(s, v) && v >= 1 && v <= 1638)
            SetFontSize(v);
    });
    AddAction(g, u"acPreskrtnuti"_s, u"Přeškrtnutí"_s, u"Přeškrtnutí"_s, [this] {
        QTextCharFormat f;
        // The new state is the opposite of the format at the caret and goes to the whole
        // selection. A selection with mixed strikeout therefore ends up uniform.
        f.setFontStrikeOut(!ActiveEditor()->currentCharFormat().fontStrikeOut());
        MergeFormat(f);
    });
    AddAction(g, u"acBarvaPisma"_s, u"Barva písma..."_s, u"Barva písma|Změní barvu písma"_s, [this] {
        const QColor c =
            QColorDialog::getColor(ActiveEditor()->currentCharFormat().foreground().color(), this, u"Barva písma"_s);
        // A cancelled colour dialog returns an invalid colour, which must not reach the text.
        if (c.isValid())
            SetTextColor(c);
    });
    AddAction(g, u"acZvyrazneni"_s, u"Zvýraznění..."_s, u"Zvýraznění|Barva pozadí textu"_s, [this] {
        const QColor c = QColorDialog::getColor(Qt::yellow, this, u"Zvýraznění"_s);
        if (c.isValid())
            SetHighlight(c);
    });
    AddAction(g, u"acVymazatFormat"_s, u"Vymazat formát"_s, u"Vymazat formát|Vrátí výběru styl normálního textu"_s,
              [this] { ClearFormat(); });

    g = Group(u"grOdstavec"_s);
    fStyle = new QComboBox(g);
    fStyle->setObjectName(u"cbStyl"_s);
    fStyle->setToolTip(u"Styl odstavce"_s);
    fStyle->setMinimumContentsLength(12);
    g->insertWidget(g->actions().value(0), fStyle);
    // The style's number is read from the item's data because the combo leaves some styles out.
    // The index in the list and the number in the style table therefore differ.
    connect(fStyle, &QComboBox::activated, this, [this](int i) { SetParagraphStyle(fStyle->itemData(i).toInt()); });
    AddAction(g, u"acZmensitOdsazeni"_s, u"Zmenšit odsazení"_s, u"Zmenšit odsazení"_s, [this] { ChangeIndent(-1); });
    AddAction(g, u"acZvetsitOdsazeni"_s, u"Zvětšit odsazení"_s, u"Zvětšit odsazení"_s, [this] { ChangeIndent(1); });
    // The action itself does nothing. It only carries the menu built below, which the button opens
    // at the first click.
    QAction* spacing = AddAction(g, u"acRadkovani"_s, u"Řádkování"_s, u"Řádkování a mezery odstavce"_s, [] {});
    auto* menu = new QMenu(this);
    // The percentage is copied into each handler, because the loop's variable is gone by the time
    // an entry is chosen.
    for (const auto& step : {std::pair{100, u"Jednoduché"_s}, {150, u"1,5 řádku"_s}, {200, u"Dvojité"_s}})
        menu->addAction(step.second, this, [this, percent = step.first] { SetLineSpacing(percent); });
    menu->addSeparator();
    // The spacing is kept in pixels: 6 pt are 6 × 96 / 72 = 8 pixels. A zero leaves the other side
    // of the paragraph as it is, while the -1 used for "Bez mezer" resets a side.
    menu->addAction(u"Mezera před odstavcem +6 pt"_s, this, [this] { ChangeSpacing(8, 0); });
    menu->addAction(u"Mezera za odstavcem +6 pt"_s, this, [this] { ChangeSpacing(0, 8); });
    menu->addAction(u"Bez mezer"_s, this, [this] { ChangeSpacing(-1, -1); });
    spacing->setMenu(menu);
    if (auto* b = qobject_cast<QToolButton*>(g->widgetForAction(spacing)))
        b->setPopupMode(QToolButton::InstantPopup);
    AddAction(g, u"acOdrazky"_s, u"Odrážky"_s, u"Odrážky|Odstavce s odrážkou"_s, [this] { SetList(false); });
    AddAction(g, u"acCislovani"_s, u"Číslování"_s, u"Číslování|Číslované odstavce"_s, [this] { SetList(true); });

    g = Group(u"grUpravy"_s);
    AddAction(g, u"acNajit"_s, u"Najít..."_s, u"Najít|Vyhledá text"_s, [this] {
        ShowFind(false);
    })->setShortcut(QKeySequence::Find);
    AddAction(g, u"acNahradit"_s, u"Nahradit..."_s, u"Nahradit|Vyhledá a nahradí text"_s, [this] {
        ShowFind(true);
    })->setShortcut(QKeySequence::Replace);
    (void)domu;
}

void T_Editor::CreateInsertPages()
{
    // The page is created first, then its groups, and the stretch comes last, which pushes the
    // groups to the left. A group added behind the stretch would land at the right edge.
    QWidget* vlozit = AddRibbonPage(u"tsVlozit"_s, u"Vložit"_s);
    QToolBar* g = AddGroup(vlozit, u"grTabulky"_s, u"Tabulky"_s);
    // The button has two parts. A click on it inserts a 2 × 2 table, and its arrow opens the grid
    // where another size can be picked.
    QAction* table = AddAction(g, u"acVlozitTabulku"_s, u"Tabulka"_s,
                               u"Vložit tabulku|Vloží tabulku zvolené velikosti"_s, [this] { InsertTable(2, 2); });
    auto* pickMenu = new QMenu(this);
    pickMenu->setObjectName(u"mnTabulka"_s);
    auto* pick = new QWidgetAction(pickMenu);
    // The menu is the picker's parent, because the picker closes its parent widget when a size is
    // chosen.
    fPicker = new TableSizePicker([this](int rows, int cols) { InsertTable(rows, cols); }, pickMenu);
    pick->setDefaultWidget(fPicker);
    pickMenu->addAction(pick);
    table->setMenu(pickMenu);
    if (auto* b = qobject_cast<QToolButton*>(g->widgetForAction(table)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    g = AddGroup(vlozit, u"grObrazky"_s, u"Obrázky"_s);
    AddAction(g, u"acVlozitObrazek"_s, u"Obrázek..."_s, u"Vložit obrázek|Vloží obrázek ze souboru"_s, [this] {
        const QString file = QFileDialog::getOpenFileName(this, u"Vložit obrázek"_s, QString(),
                                                          u"Obrázky (*.png *.jpg *.jpeg *.gif *.bmp)"_s, nullptr,
                                                          QFileDialog::DontUseNativeDialog);
        if (!file.isEmpty())
            InsertPicture(file);
    });
    // The action is given no bar. UpdateSmartPopup looks it up by its name and offers it on the
    // button beside the caret, when the caret stands at a page break.
    AddAction(nullptr, u"acVlastnostiZalomeni"_s, u"Zalomení stránky..."_s,
              u"Vlastnosti zalomení|Ponechá nebo zruší zalomení stránky u kurzoru"_s, [this] { PageBreakDialog(); });
    AddAction(g, u"acVelikostObrazku"_s, u"Velikost obrázku..."_s,
              u"Velikost obrázku|Změní velikost obrázku u kurzoru"_s, [this] { PictureSizeDialog(); });
    g = AddGroup(vlozit, u"grVlozit"_s, u"Vložit"_s);
    AddAction(g, u"acOdkaz"_s, u"Hypertextový odkaz..."_s, u"Hypertextový odkaz|Vloží odkaz na adresu"_s,
              [this] { HyperlinkDialog(); });
    AddAction(g, u"acZalomeniStranky"_s, u"Zalomení stránky"_s,
              u"Zalomení stránky|Další odstavec začne novou stránku"_s, [this] { InsertPageBreak(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    static_cast<QHBoxLayout*>(vlozit->layout())->addStretch(1);

    QWidget* rozlozeni = AddRibbonPage(u"tsRozlozeni"_s, u"Rozložení stránky"_s);
    g = AddGroup(rozlozeni, u"grStranka"_s, u"Stránka"_s);
    AddAction(g, u"acVzhledStranky"_s, u"Vzhled stránky..."_s, u"Vzhled stránky|Papír, orientace a okraje"_s,
              [this] { PageSetupDialog(); });
    g = AddGroup(rozlozeni, u"grZahlavi"_s, u"Záhlaví a zápatí"_s);
    // The position of an entry is the number handed to EditPart: 0 for the document, 1 for the
    // header and 2 for the footer. The order here must therefore stay as it is.
    AddChoices(g,
               {{u"acUpravitDokument"_s, u"Dokument"_s, u"Dokument|Upravuje text dokumentu"_s},
                {u"acUpravitZahlavi"_s, u"Záhlaví"_s, u"Záhlaví|Upravuje záhlaví stránek"_s},
                {u"acUpravitZapati"_s, u"Zápatí"_s, u"Zápatí|Upravuje zápatí stránek"_s}},
               0, [this](int i) { EditPart(i); });
    static_cast<QHBoxLayout*>(rozlozeni->layout())->addStretch(1);

    QWidget* tabulka = AddRibbonPage(u"tsTabulka"_s, u"Tabulka"_s);
    g = AddGroup(tabulka, u"grRadkySloupce"_s, u"Řádky a sloupce"_s);
    AddAction(g, u"acRadekNad"_s, u"Řádek nad"_s, u"Vložit řádek nad"_s, [this] { TableInsertRow(false); });
    AddAction(g, u"acRadekPod"_s, u"Řádek pod"_s, u"Vložit řádek pod"_s, [this] { TableInsertRow(true); });
    AddAction(g, u"acSloupecVlevo"_s, u"Sloupec vlevo"_s, u"Vložit sloupec vlevo"_s,
              [this] { TableInsertColumn(false); });
    AddAction(g, u"acSloupecVpravo"_s, u"Sloupec vpravo"_s, u"Vložit sloupec vpravo"_s,
              [this] { TableInsertColumn(true); });
    AddAction(g, u"acOdstranitRadky"_s, u"Odstranit řádky"_s, u"Odstranit řádky"_s, [this] { TableDeleteRows(); });
    AddAction(g, u"acOdstranitSloupce"_s, u"Odstranit sloupce"_s, u"Odstranit sloupce"_s,
              [this] { TableDeleteColumns(); });
    g = AddGroup(tabulka, u"grBunky"_s, u"Buňky"_s);
    AddAction(g, u"acSloucitBunky"_s, u"Sloučit buňky"_s, u"Sloučit buňky"_s, [this] { TableMerge(); });
    AddAction(g, u"acRozdelitBunky"_s, u"Rozdělit buňky"_s, u"Rozdělit buňky"_s, [this] { TableSplit(); });
    AddAction(g, u"acVlastnostiBunky"_s, u"Vlastnosti buňky..."_s, u"Vlastnosti buňky|Zarovnání a barva pozadí"_s,
              [this] { TableCellProperties(); });
    AddAction(g, u"acVybratTabulku"_s, u"Vybrat tabulku"_s, u"Vybrat tabulku|Vybere všechny řádky tabulky"_s,
              [this] { TableSelect(); });
    AddAction(g, u"acOpakovatZahlavi"_s, u"Opakovat záhlaví"_s,
              u"Opakovat záhlaví|Řádky až po kurzor se opakují na každé stránce"_s, [this] { TableHeaderRows(); });
    static_cast<QHBoxLayout*>(tabulka->layout())->addStretch(1);
}

// --- helpers --------------------------------------------------------------------------------

void T_Editor::AddChoices(QToolBar* bar, std::initializer_list<std::array<QString, 3>> choices, int checked,
                          const std::function<void(int)>& choose)
{
    // An action group is exclusive, so checking one choice clears the others. That is why
    // SetLayout and EditPart check just the new action after a change made by code.
    auto* group = new QActionGroup(this);
    int i = 0;
    // Each handler holds its own copies of the callback and the index, since both the reference
    // parameter and the counter are gone when an action is triggered.
    for (const auto& [name, caption, hint] : choices) {
        QAction* a = AddAction(
            bar, name, caption, hint, [choose, i] { choose(i); }, true);
        a->setActionGroup(group);
        a->setChecked(i == checked);
        ++i;
    }
}

void T_Editor::MergeFormat(const QTextCharFormat& f)
{
    // The formatting commands for font, size, strikeout and colours end here. With nothing
    // selected only the typing format changes. With a selection the text is walked fragment by
    // fragment, so that the markers inside it can be left out, which one merge over the whole
    // selection could not do.
    QTextEdit* e = ActiveEditor();
    if (!e)
        return;
    QTextCursor c = e->textCursor();
    if (!c.hasSelection()) {
        e->mergeCurrentCharFormat(f);
        return;
    }
    // Markers keep their own look.
    c.beginEditBlock();
    // The limits are taken before the first change. Formatting does not move text, so they stay
    // valid through the loop, and the edit block around it makes the whole command one undo step.
    const int start = c.selectionStart(), end = c.selectionEnd();
    QTextCursor w(e->document());
    for (QTextBlock b = e->document()->findBlock(start); b.isValid() && b.position() <= end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // The fragment is cut to the selection. With 5 to 12 selected, a fragment at 3 with
            // length 4 gives 5 to 7. The last block may start right at the selection's end, and
            // then from is not less than to and nothing in it is touched.
            const int from = std::max(start, fr.position()), to = std::min(end, fr.position() + fr.length());
            if (from >= to || RichDocument::isLabel(fr.charFormat()))
                continue;
            w.setPosition(from);
            w.setPosition(to, QTextCursor::KeepAnchor);
            w.mergeCharFormat(f);
        }
    c.endEditBlock();
}

void T_Editor::SetFontFamily(const QString& family)
{
    // These small setters fill in a single property. The format is merged and not replaced, so
    // bold text stays bold when it gets another font.
    QTextCharFormat f;
    f.setFontFamilies({family});
    MergeFormat(f);
}

void T_Editor::SetFontSize(double points)
{
    QTextCharFormat f;
    f.setFontPointSize(points);
    MergeFormat(f);
}

void T_Editor::SetTextColor(const QColor& color)
{
    QTextCharFormat f;
    f.setForeground(color);
    MergeFormat(f);
}

void T_Editor::SetHighlight(const QColor& color)
{
    QTextCharFormat f;
    f.setBackground(color);
    MergeFormat(f);
}

void T_Editor::ClearFormat()
{
    // Unlike MergeFormat, this replaces the character format as a whole with that of text style 0.
    // Properties that the normal style does not have go too, such as a colour set by hand or the
    // address of a link.
    QTextEdit* e = ActiveEditor();
    RichDocument* doc = ActiveDocument();
    if (!e || !doc)
        return;
    QTextCursor c = e->textCursor();
    const QTextCharFormat normal = doc->charFormat(0);
    if (!c.hasSelection()) {
        e->setCurrentCharFormat(normal);
        return;
    }
    c.beginEditBlock();
    const int start = c.selectionStart(), end = c.selectionEnd();
    QTextCursor w(e->document());
    for (QTextBlock b = e->document()->findBlock(start); b.isValid() && b.position() <= end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // Pictures are skipped as well as markers. A picture lives in its character format,
            // and putting a text format over it would lose the reference to the image.
            const QTextFragment fr = it.fragment();
            const int from = std::max(start, fr.position()), to = std::min(end, fr.position() + fr.length());
            if (from >= to || RichDocument::isLabel(fr.charFormat()) || fr.charFormat().isImageFormat())
                continue;
            w.setPosition(from);
            w.setPosition(to, QTextCursor::KeepAnchor);
            w.setCharFormat(normal);
        }
    c.endEditBlock();
}

void T_Editor::EnsureHeadingStyles(RichDocument& doc)
{
    // The work is done on a copy of the style table, which is handed back once, and only if a
    // heading was missing. A second call finds the names and changes nothing.
    RichStyleTable t = doc.styles();
    bool changed = false;
    const double sizes[3] = {16, 13, 11};
    for (int level = 1; level <= 3; ++level) {
        // A heading is recognised by the name of its paragraph style. A text style of the same
        // name is added along with it, because SetParagraphStyle finds the matching look by that
        // name.
        const QString name = u"Nadpis %1"_s.arg(level);
        bool has = false;
        for (int i = 0; i < t.paraCount(); ++i)
            has = has || t.para(i).name == name;
        if (has)
            continue;
        RichParaStyle p;
        p.name = name;
        p.outlineLevel = level;
        // The space before shrinks with the level: 12, 8 and 4 pixels for levels 1, 2 and 3.
        p.spaceBefore = 16 - 4 * level;
        p.spaceAfter = 6;
        t.addPara(p);
        // The heading takes over what the normal text style has, such as its font, and replaces
        // just the name, size and weight.
        RichTextStyle s = t.hasText(0) ? t.text(0) : RichTextStyle();
        s.name = name;
        s.pointSize = sizes[level - 1];
        s.bold = true;
        s.standard = true;
        t.addText(s);
        changed = true;
    }
    if (changed) {
        // Adding the styles is not an edit by the user. Without restoring the flag, a document
        // that was merely opened could count as changed.
        const bool modified = doc.document()->isModified();
        doc.setStyles(t);
        doc.document()->setModified(modified);
    }
}

void T_Editor::FillStyleCombo()
{
    if (!fStyle)
        return;
    const QSignalBlocker block(fStyle);
    fStyle->clear();
    const RichDocument* doc = ActiveDocument();
    if (!doc)
        return;
    // Styles that are not standard are left out, among them those ChangeParagraphs derives for
    // single paragraphs. The style's number goes into the item's data, since the skipped entries
    // shift the indexes.
    for (int i = 0; i < doc->styles().paraCount(); ++i) {
        const RichParaStyle& p = doc->styles().para(i);
        if (!p.standard || p.name.isEmpty())
            continue;
        fStyle->addItem(p.outlineLevel > 0 ? u"%1 (úroveň %2)"_s.arg(p.name).arg(p.outlineLevel) : p.name, i);
    }
}

void T_Editor::UpdateFormatControls()
{
    QTextEdit* e = ActiveEditor();
    if (!e || !fFont)
        return;
    const QTextCharFormat f = e->currentCharFormat();
    // The controls are set from the text here, and their signals are blocked so that showing a
    // value cannot be taken for choosing one.
    const QSignalBlocker b1(fFont), b2(fSize), b3(fStyle);
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        fFont->setCurrentFont(QFont(families.first()));
    // A format that sets no point size returns 0. The box then keeps the text it had.
    if (f.fontPointSize() > 0)
        fSize->setCurrentText(FloatToStr(f.fontPointSize()));
    // A paragraph with a derived style has no entry in the combo. findData then returns -1, and
    // the combo shows no style.
    const int no = e->textCursor().blockFormat().intProperty(RichParaStyleNo);
    const int at = fStyle->findData(no);
    fStyle->setCurrentIndex(at);
}

void T_Editor::SetParagraphStyle(int paraNo)
{
    // The paragraph style is set on the blocks the selection touches, and the text in them takes
    // the look that goes with it. Text styles are matched by name, and if several share the name,
    // the last one counts.
    QTextEdit* e = ActiveEditor();
    RichDocument* doc = ActiveDocument();
    if (!e || !doc || !doc->styles().hasPara(paraNo))
        return;
    // A heading's text takes the text style of its name too.
    const QString name = doc->styles().para(paraNo).name;
    int textNo = -1;
    for (int i = 0; i < doc->styles().textCount(); ++i)
        if (doc->styles().text(i).name == name)
            textNo = i;
    // A style of body text without a text style of its own name uses text style 0, so a heading
    // turned back into body text loses its large bold look. A heading without such a text style
    // keeps -1, and its characters stay as they are.
    if (textNo < 0 && doc->styles().para(paraNo).outlineLevel == 0)
        textNo = 0;
    QTextCursor c = e->textCursor();
    c.beginEditBlock();
    const int start = c.selectionStart(), end = c.selectionEnd();
    // Paragraph styles apply to whole paragraphs, so the loop takes a block even if the selection
    // covers just a part of it. With only a caret, start equals end and its one block is changed.
    for (QTextBlock b = e->document()->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
        QTextCursor w(b);
        doc->setParaStyle(w, paraNo);
        if (textNo < 0)
            continue;
        const QTextCharFormat look = doc->charFormat(textNo);
        // The block's own character format also decides how text typed into an empty paragraph
        // looks, where there are no fragments for the loop below to change.
        w.setBlockCharFormat(look);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (RichDocument::isLabel(fr.charFormat()) || fr.charFormat().isImageFormat())
                continue;
            QTextCursor r(e->document());
            r.setPosition(fr.position());
            r.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            r.setCharFormat(look);
        }
    }
    // The list markers follow from the paragraph styles, so they are brought in line once, after
    // the last block has its style and still within the same undo step.
    RichDocument::syncLists(e->document());
    c.endEditBlock();
    if (textNo >= 0)
        e->setCurrentCharFormat(doc->charFormat(textNo));
    UpdateFormatControls();
}

// A block's paragraph style changed by `change`, kept as a derived style of the table.
void T_Editor::ChangeParagraphs(const std::function<void(RichParaStyle&)>& change)
{
    // A paragraph's look is kept as a style number and not as loose properties. For each block the
    // method copies the current style, lets the caller change the copy, and looks up or adds the
    // result in the table. Indent, line spacing, paragraph spacing and lists all go through here.
    QTextEdit* e = ActiveEditor();
    RichDocument* doc = ActiveDocument();
    if (!e || !doc)
        return;
    QTextCursor c = e->textCursor();
    c.beginEditBlock();
    const int start = c.selectionStart(), end = c.selectionEnd();
    RichStyleTable t = doc->styles();
    // The numbers are collected first and applied in a second pass, because the document must know
    // the new styles before a block can refer to them. The positions hold, since setting a style
    // moves no text.
    QList<std::pair<int, int>> set; // block position, style
    for (QTextBlock b = e->document()->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const int no = bf.intProperty(RichParaStyleNo);
        // A block whose number is not in the table starts from what its own format says, so the
        // change does not drop its present look.
        RichParaStyle p = t.hasPara(no) ? t.para(no) : RichParaStyle::fromBlockFormat(bf);
        change(p);
        // A derived style must not show up in the style combo, which lists standard styles only.
        p.standard = false;
        // Equal styles share one entry. Ten selected paragraphs of the same style add at most one
        // new style and not ten.
        set.append({b.position(), t.findOrAddPara(p)});
    }
    // The table is put back only if a style was added. The modified flag is kept over this step,
    // as a longer table alone is no change of the text.
    if (!(t == doc->styles())) {
        const bool modified = e->document()->isModified();
        doc->setStyles(t);
        e->document()->setModified(modified);
    }
    for (auto [pos, no] : set) {
        QTextCursor w(e->document());
        w.setPosition(pos);
        doc->setParaStyle(w, no);
    }
    RichDocument::syncLists(e->document());
    c.endEditBlock();
}

void T_Editor::ChangeIndent(int steps)
{
    // The indent stops at the left edge: from 10 pixels, one step back would give -14 and becomes
    // 0. Each paragraph moves from its own indent, so differences within a selection remain unless
    // one of them reaches the edge.
    ChangeParagraphs([steps](RichParaStyle& p) { p.leftIndent = std::max(0.0, p.leftIndent + steps * IndentStep); });
}

void T_Editor::SetLineSpacing(int percent)
{
    ChangeParagraphs([percent](RichParaStyle& p) { p.lineSpacing = percent; });
}

void T_Editor::ChangeSpacing(double before, double after)
{
    // A negative argument resets that side to zero and any other is added. With 8 and 0 a
    // paragraph that has 4 pixels before it gets 12, and the space after it stays.
    ChangeParagraphs([before, after](RichParaStyle& p) {
        p.spaceBefore = before < 0 ? 0 : p.spaceBefore + before;
        p.spaceAfter = after < 0 ? 0 : p.spaceAfter + after;
    });
}

void T_Editor::SetList(bool numbered)
{
    QTextEdit* e = ActiveEditor();
    if (!e)
        return;
    // The list is a property of the paragraph style: the marker goes with the style through
    // saving, generating and printing. The command on paragraphs of its own kind ends the list.
    const int kind = numbered ? RichParaStyle::NumberedList : RichParaStyle::BulletList;
    // The kind is read at the caret and decides for the whole selection. If the caret's paragraph
    // already has the requested kind, the list ends in every selected paragraph, and otherwise
    // they all become that kind.
    const bool off = e->textCursor().blockFormat().intProperty(RichParaList) == kind;
    ChangeParagraphs([kind, off](RichParaStyle& p) {
        if (off) {
            p.list = RichParaStyle::NoList;
            p.leftIndent = std::max(0.0, p.leftIndent - IndentStep);
            return;
        }
        // The indent is added only when a list begins. Going from bullets to numbers keeps it, so
        // body text at 0 goes to 24 with bullets, stays at 24 with numbers, and returns to 0 when
        // the numbering is switched off.
        if (p.list == RichParaStyle::NoList)
            p.leftIndent += IndentStep;
        p.list = kind;
        p.firstIndent = 0;
    });
}

// --- insertion ------------------------------------------------------------------------------

void T_Editor::InsertTable(int rows, int columns)
{
    QTextEdit* e = ActiveEditor();
    if (!e || rows < 1 || columns < 1)
        return;
    // The table fills the width of the text at any column count, and with collapsed borders and no
    // spacing neighbouring cells share a single line.
    QTextTableFormat f;
    f.setBorder(1);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderBrush(Qt::black);
    f.setBorderCollapse(true);
    f.setCellSpacing(0);
    f.setCellPadding(2);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor c = e->textCursor();
    // insertTable leaves the cursor in the first cell. Handing the cursor back to the edit puts
    // the caret there, ready for typing.
    c.insertTable(rows, columns, f);
    e->setTextCursor(c);
}

void T_Editor::InsertPicture(const QString& fileName)
{
    QTextEdit* e = ActiveEditor();
    RichDocument* doc = ActiveDocument();
    if (!e || !doc)
        return;
    // The file's own bytes are stored in the document. The image decoded from them serves only to
    // check that it is a picture and to learn its size, so nothing is encoded a second time.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        KX_THROW(EFileError, u"Soubor \"%1\" nelze otevřít."_s.arg(fileName));
    const QByteArray bytes = f.readAll();
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        KX_THROW(Exception, u"Soubor \"%1\" není obrázek."_s.arg(fileName));
    // Wider than the text: scaled down to its width.
    QSizeF size = image.size();
    // A picture of 1200 × 800 pixels on a text width of 600 is shown at 600 × 400. Multiplying the
    // size as a whole keeps the proportions, and a picture that already fits keeps its size.
    const double width = TextWidthPx(*doc);
    if (size.width() > width)
        size *= width / size.width();
    QTextCursor c = e->textCursor();
    doc->insertPicture(c, doc->addPicture(bytes), size);
    e->setTextCursor(c);
}

QTextCursor T_Editor::CaretPicture() const
{
    QTextEdit* e = ActiveEditor();
    if (!e)
        return {};
    // The picture after the caret (or selected), else the one before it.
    QTextCursor c = e->textCursor();
    // At the end of the document there is no next character. The move then selects nothing, and
    // the search goes on with the character before the caret.
    if (!c.hasSelection())
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    // Without a selection the format read is the character's before the caret, which would
    // leave nothing to change.
    if (c.hasSelection() && c.charFormat().isImageFormat())
        return c;
    // The format read is the one before the cursor's position: the selection ends after it.
    const int at = e->textCursor().position();
    // The character before the caret is tried only without a selection, because the user's
    // selection already names what is meant. A null cursor tells the caller that there is no
    // picture.
    if (at == 0 || e->textCursor().hasSelection())
        return {};
    c.setPosition(at - 1);
    c.setPosition(at, QTextCursor::KeepAnchor);
    return c.charFormat().isImageFormat() ? c : QTextCursor();
}

bool T_Editor::PictureSizeDialog()
{
    QTextCursor c = CaretPicture();
    if (c.isNull()) {
        MsgBox(u"Velikost obrázku"_s, u"U kurzoru není obrázek."_s, DefMsgButton, mbOK, mbxInformation);
        return false;
    }
    // The new size is written into a copy of the picture's own format, which keeps its reference
    // to the image.
    QTextImageFormat f = c.charFormat().toImageFormat();
    QDialog d(this);
    d.setObjectName(u"T_VelikostObrazku"_s);
    d.setWindowTitle(u"Velikost obrázku"_s);
    auto* form = new QFormLayout(&d);
    auto* w = new QSpinBox(&d);
    auto* h = new QSpinBox(&d);
    w->setObjectName(u"seSirka"_s);
    h->setObjectName(u"seVyska"_s);
    for (QSpinBox* s : {w, h})
        s->setRange(1, 5000);
    w->setValue(qRound(f.width()));
    h->setValue(qRound(f.height()));
    auto* keep = new QCheckBox(u"Zachovat poměr stran"_s, &d);
    keep->setChecked(true);
    // The ratio is taken once from the size at opening. At 400 × 300 it is 0.75, so a width of 200
    // sets the height to 150. Only the width drives the height, and a height typed afterwards
    // stands until the width changes again.
    const double ratio = f.width() > 0 ? f.height() / f.width() : 1;
    connect(w, &QSpinBox::valueChanged, &d, [=](int v) {
        if (keep->isChecked()) {
            const QSignalBlocker b(h);
            h->setValue(std::max(1, int(qRound(v * ratio))));
        }
    });
    form->addRow(u"Šířka [px]"_s, w);
    form->addRow(u"Výška [px]"_s, h);
    form->addRow(keep);
    form->addRow(OkStorno(d));
    if (d.exec() != QDialog::Accepted)
        return false;
    f.setWidth(w->value());
    f.setHeight(h->value());
    c.setCharFormat(f);
    return true;
}

namespace {

// The caret stands at the start of a paragraph that begins a new page.
bool atPageBreak(const QTextCursor& c)
{
    return !c.hasSelection() && c.position() == c.block().position()
        && RichDocument::pageBreakBefore(c.blockFormat());
}

} // namespace

bool T_Editor::PageBreakDialog()
{
    QTextEdit* e = ActiveEditor();
    // The break belongs to the paragraph behind it, so the dialog opens only with the caret at the
    // very start of a paragraph that begins a page.
    if (!e || !atPageBreak(e->textCursor())) {
        MsgBox(u"Zalomení stránky"_s, u"U kurzoru není zalomení stránky."_s, DefMsgButton, mbOK, mbxInformation);
        return false;
    }
    QDialog d(this);
    d.setObjectName(u"T_ZalomeniStranky"_s);
    d.setWindowTitle(u"Zalomení stránky"_s);
    auto* layout = new QVBoxLayout(&d);
    auto* keep = new QCheckBox(u"Odstavec začíná novou stránkou"_s, &d);
    keep->setObjectName(u"chNovaStranka"_s);
    keep->setChecked(true);
    layout->addWidget(keep);
    layout->addWidget(OkStorno(d));
    // The result is true only if the break was removed. Confirming with the box still checked
    // changes nothing and counts like a cancel.
    if (d.exec() != QDialog::Accepted || keep->isChecked())
        return false;
    QTextCursor c = e->textCursor();
    RichDocument::setPageBreakBefore(c, false);
    // Removing the break does not move the caret, so the button that offers this dialog is updated
    // here.
    UpdateSmartPopup();
    return true;
}

void T_Editor::UpdateSmartPopup()
{
    // The button offers what fits the caret's place: a picture comes first, then a page break, and
    // otherwise it is hidden. The chosen action is remembered in fSmartAction.
    if (!fSmart)
        return;
    // Footnotes have no place in the native format, so a picture and a page break are all the
    // button offers.
    QTextEdit* e = ActiveEditor();
    QAction* action = nullptr;
    if (e && !CaretPicture().isNull())
        action = Action(u"acVelikostObrazku"_s);
    else if (e && atPageBreak(e->textCursor()))
        action = Action(u"acVlastnostiZalomeni"_s);
    fSmartAction = action;
    if (!action) {
        fSmart->hide();
        return;
    }
    fSmart->setToolTip(action->toolTip());
    // In the margin beside the caret's line, so that it hides no text.
    const QRect caret = e->cursorRect();
    // The point lies four pixels left of the text's viewport and is converted to the coordinates
    // of fStack, in which the button is moved. The conversion needs fStack to be an ancestor of
    // the viewport.
    QPoint at = e->viewport()->mapTo(fStack, QPoint(-fSmart->width() - 4, caret.top()));
    // A layout without margins: right of the caret.
    if (!fStack->rect().contains(at))
        at = e->viewport()->mapTo(fStack, QPoint(caret.right() + 3, caret.top()));
    fSmart->move(at);
    // If neither place lies within the stack, for instance because the caret is scrolled out of
    // view, the button stays hidden, though its action remains chosen.
    fSmart->setVisible(fStack->rect().contains(at) && e->isVisible());
    fSmart->raise();
}

void T_Editor::InsertHyperlink(const QString& text, const QString& target)
{
    QTextEdit* e = ActiveEditor();
    RichDocument* doc = ActiveDocument();
    if (!e || !doc || target.trimmed().isEmpty())
        return;
    // The link's look starts from the normal text style, so it keeps the document's font and adds
    // blue and underline. findOrAddText returns an equal style if there is one, and many links
    // then share a single entry.
    RichTextStyle link = doc->styles().hasText(0) ? doc->styles().text(0) : RichTextStyle();
    link.name = u"Odkaz"_s;
    link.link = true;
    link.underline = true;
    link.color = QColor(0, 0, 255);
    RichStyleTable t = doc->styles();
    const int no = t.findOrAddText(link);
    if (!(t == doc->styles()))
        doc->setStyles(t);
    QTextCursor c = e->textCursor();
    // A selection is replaced by the link. The dialog offers the selected text as the caption, so
    // confirming it unchanged turns that text into a link.
    c.removeSelectedText();
    doc->insertText(c, text.isEmpty() ? target : text, no, target.trimmed());
    // What is typed after the link is plain text again.
    const QTextCharFormat plain = doc->charFormat(0);
    // The order matters: placing the caret takes over the format of the link before it, so the
    // plain format has to be set afterwards.
    e->setTextCursor(c);
    e->setCurrentCharFormat(plain);
}

void T_Editor::AutoLink(QTextEdit* edit)
{
    // MarkerEvent calls this before a space, Enter or Tab takes effect, so the word just finished
    // ends right at the caret. The edit passed in must be the active editor, because the document
    // used here and InsertHyperlink both belong to that one.
    RichDocument* doc = ActiveDocument();
    QTextCursor c = edit->textCursor();
    if (!doc || c.hasSelection())
        return;
    if (edit->currentCharFormat().isAnchor()) {
        // The link ends with the key; what follows is plain text.
        edit->setCurrentCharFormat(doc->charFormat(0));
        return;
    }
    const QString text = c.block().text();
    const int end = c.positionInBlock();
    // The start walks back to the nearest space or to the character that stands for a picture or
    // marker. If the caret follows a space, start equals end, the word is empty and no address is
    // found.
    int start = end;
    while (start > 0 && !text.at(start - 1).isSpace() && text.at(start - 1) != QChar::ObjectReplacementCharacter)
        --start;
    const QString word = text.mid(start, end - start);
    // The word must begin with one of these prefixes and have at least one more character behind
    // it. The expression is static, so it is built once and not at every key.
    static const QRegularExpression address(u"^(?:(?:https?|ftp)://|mailto:|www\\.)\\S+$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    if (!address.match(word).hasMatch())
        return;
    QTextCursor w(edit->document());
    w.setPosition(c.block().position() + start);
    w.setPosition(c.block().position() + end, QTextCursor::KeepAnchor);
    // A word that overlaps an existing link or a marker is left alone, as replacing it would
    // destroy that link's target or the marker.
    for (auto it = c.block().begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        if (fr.position() < w.selectionEnd() && fr.position() + fr.length() > w.selectionStart() &&
            (fr.charFormat().isAnchor() || RichDocument::isLabel(fr.charFormat())))
            return;
    }
    // The edit block belongs to the document, so the removal and insertion done by InsertHyperlink
    // through another cursor fall into the same undo step.
    w.beginEditBlock();
    // InsertHyperlink replaces the editor's selection, so the word is selected first. Otherwise
    // the link would be added behind the typed address.
    edit->setTextCursor(w);
    InsertHyperlink(word, word.startsWith(u"www."_s, Qt::CaseInsensitive) ? u"http://"_s + word : word);
    w.endEditBlock();
}

bool T_Editor::HyperlinkDialog()
{
    QTextEdit* e = ActiveEditor();
    if (!e)
        return false;
    QDialog d(this);
    d.setObjectName(u"T_Odkaz"_s);
    d.setWindowTitle(u"Hypertextový odkaz"_s);
    auto* form = new QFormLayout(&d);
    auto* text = new QLineEdit(e->textCursor().selectedText(), &d);
    text->setObjectName(u"edText"_s);
    auto* address = new QLineEdit(&d);
    address->setObjectName(u"edAdresa"_s);
    address->setPlaceholderText(u"https://"_s);
    form->addRow(u"Text"_s, text);
    form->addRow(u"Adresa"_s, address);
    form->addRow(OkStorno(d));
    // Confirming without an address is treated like a cancel, and the document stays untouched.
    if (d.exec() != QDialog::Accepted || address->text().trimmed().isEmpty())
        return false;
    InsertHyperlink(text->text(), address->text());
    return true;
}

void T_Editor::InsertPageBreak()
{
    QTextEdit* e = ActiveEditor();
    if (!e)
        return;
    // The page break is a property of a paragraph and not a character. The paragraph is split at
    // the caret and its second part is marked to begin a page, both within one undo step.
    QTextCursor c = e->textCursor();
    c.beginEditBlock();
    c.insertBlock();
    RichDocument::setPageBreakBefore(c, true);
    c.endEditBlock();
    e->setTextCursor(c);
}

void T_Editor::InsertContents()
{
    RichDocument* doc = ActiveDocument();
    QTextEdit* e = ActiveEditor();
    if (!doc || !e)
        return;
    // A marker already there: the caret goes onto it and it is edited.
    for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // The document gets one contents marker through this command. If one is found, the
            // caret is put in front of it and the command goes on as an edit of that marker, so no
            // second one is added.
            const QTextCharFormat f = it.fragment().charFormat();
            if (RichDocument::isLabel(f) && isObsah(RichDocument::labelFrom(f))) {
                QTextCursor c(e->document());
                c.setPosition(it.fragment().position());
                e->setTextCursor(c);
                fCommands->EditVariable();
                return;
            }
        }
    QString content;
    // A false result leaves the method before fContentDef, the text or the document's property is
    // touched.
    if (!EditujObsah(content, &doc->styles(), this))
        return;
    tDefine def;
    def.SetName(u"Obsah"_s);
    def.SetTypeValue(tvObsah);
    def.SetObsahDef(content);
    fContentDef = content;
    QTextCursor c = e->textCursor();
    doc->insertLabel(
        c, CreateVar(u"Obsah"_s, def.AsText(), u"Obsah protokolu"_s, tvObsah, MakeMarkerStyles(doc->styles()), 0));
    e->setTextCursor(c);
    // The definition is stored in the marker and also as a property of the document, which is
    // written only when it differs.
    if (doc->property(u"ContentDef"_s).toString() != content)
        doc->setTextProperty(u"ContentDef"_s, content);
    doc->document()->setModified(true);
}

// --- find and replace -----------------------------------------------------------------------

bool T_Editor::Find(const QString& text, bool caseSensitive, bool backward)
{
    // The search runs from the caret to one end of the document and does not wrap around. A match
    // becomes the selection, and the next search starts behind it, or before it when going
    // backward, so repeated calls move from match to match.
    QTextEdit* e = ActiveEditor();
    if (!e || text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (backward)
        flags |= QTextDocument::FindBackward;
    const QTextCursor found = e->document()->find(text, e->textCursor(), flags);
    if (found.isNull())
        return false;
    e->setTextCursor(found);
    return true;
}

bool T_Editor::ReplaceOne(const QString& text, const QString& with, bool caseSensitive)
{
    QTextEdit* e = ActiveEditor();
    if (!e)
        return false;
    QTextCursor c = e->textCursor();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only a selection that equals the sought text is replaced. The first click on "Nahradit"
    // therefore usually just finds a match, and the next click replaces it and selects the
    // following one. The result tells whether a further match was found, not whether something was
    // replaced.
    if (c.hasSelection() && c.selectedText().compare(text, cs) == 0) {
        c.insertText(with);
        e->setTextCursor(c);
    }
    return Find(text, caseSensitive);
}

int T_Editor::ReplaceAll(const QString& text, const QString& with, bool caseSensitive)
{
    QTextEdit* e = ActiveEditor();
    if (!e || text.isEmpty())
        return 0;
    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    // This cursor changes no text. It just holds the edit block open, so that all replacements are
    // undone in one step.
    QTextCursor edit(e->document());
    edit.beginEditBlock();
    int n = 0;
    // The search begins at the start of the document, wherever the caret is. After a replacement
    // the cursor stands behind the inserted text, so changing "a" to "aa" does not find its own
    // result again, and the loop ends.
    for (QTextCursor c = e->document()->find(text, 0, flags); !c.isNull(); c = e->document()->find(text, c, flags)) {
        c.insertText(with);
        ++n;
    }
    edit.endEditBlock();
    return n;
}

void T_Editor::ShowFind(bool replace)
{
    // The dialog is built at the first use and then kept, with its text, for both commands. Browse
    // also reads the sought text from its "edNajit" field, so that name must not change.
    if (!fFind) {
        fFind = new QDialog(this);
        fFind->setObjectName(u"T_Najit"_s);
        fFind->setWindowTitle(u"Najít a nahradit"_s);
        auto* form = new QFormLayout(fFind);
        auto* what = new QLineEdit(fFind);
        what->setObjectName(u"edNajit"_s);
        auto* with = new QLineEdit(fFind);
        with->setObjectName(u"edNahradit"_s);
        auto* cs = new QCheckBox(u"Rozlišovat velikost písmen"_s, fFind);
        cs->setObjectName(u"cbVelikost"_s);
        form->addRow(u"Najít"_s, what);
        form->addRow(u"Nahradit čím"_s, with);
        form->addRow(cs);
        auto* row = new QHBoxLayout;
        auto button = [&](const QString& name, const QString& caption, auto run) {
            auto* b = new QPushButton(caption, fFind);
            b->setObjectName(name);
            row->addWidget(b);
            connect(b, &QPushButton::clicked, fFind, run);
        };
        const auto notFound = [] {
            MsgBox(u"Najít"_s, u"Hledaný text nebyl nalezen."_s, DefMsgButton, mbOK, mbxInformation);
        };
        // The handlers copy the pointers to the fields, since the local variables end with this
        // call while the dialog lives on.
        button(u"btDalsi"_s, u"Najít další"_s, [=, this] {
            if (!Find(what->text(), cs->isChecked()))
                notFound();
        });
        button(u"btNahradit"_s, u"Nahradit"_s, [=, this] {
            if (!ReplaceOne(what->text(), with->text(), cs->isChecked()))
                notFound();
        });
        button(u"btNahraditVse"_s, u"Nahradit vše"_s, [=, this] {
            const int n = ReplaceAll(what->text(), with->text(), cs->isChecked());
            MsgBox(u"Nahradit"_s, u"Nahrazeno výskytů: %1"_s.arg(n), DefMsgButton, mbOK, mbxInformation);
        });
        button(u"btZavrit"_s, u"Zavřít"_s, [this] { fFind->hide(); });
        form->addRow(row);
    }
    // Finding and replacing share the one dialog, so the controls for replacing are shown or
    // hidden again at each opening.
    for (const QString& name : {u"edNahradit"_s, u"btNahradit"_s, u"btNahraditVse"_s})
        if (QWidget* w = fFind->findChild<QWidget*>(name))
            w->setVisible(replace);
    if (QWidget* label =
            static_cast<QFormLayout*>(fFind->layout())->labelForField(fFind->findChild<QWidget*>(u"edNahradit"_s)))
        label->setVisible(replace);
    // The selected text up to its first line break.
    if (QTextEdit* e = ActiveEditor(); e && e->textCursor().hasSelection()) {
        // selectedText marks line and paragraph ends with Unicode separators and not with
        // newlines, so these are searched for too. If the selection begins with a break, there is
        // no text before it and the field keeps its old content.
        QString text = e->textCursor().selectedText();
        const qsizetype end = text.indexOf(QRegularExpression(u"[\u2028\u2029\n\r]"_s));
        if (end != 0)
            fFind->findChild<QLineEdit*>(u"edNajit"_s)->setText(end < 0 ? text : text.left(end));
    }
    // The dialog is shown without blocking the editor, so the text can be edited between two
    // searches.
    fFind->show();
    fFind->raise();
}

// --- tables ---------------------------------------------------------------------------------

QTextTable* T_Editor::CaretTable() const
{
    // The table commands ask here first and do nothing when the caret is in no table.
    QTextEdit* e = ActiveEditor();
    return e ? e->textCursor().currentTable() : nullptr;
}

void T_Editor::TableInsertRow(bool below)
{
    if (QTextTable* t = CaretTable()) {
        const QTextTableCell cell = t->cellAt(ActiveEditor()->textCursor());
        // A merged cell is passed over as a whole: below a cell in row 1 that spans 2 rows, the
        // new row gets index 3 and does not cut through it.
        t->insertRows(below ? cell.row() + cell.rowSpan() : cell.row(), 1);
    }
}

void T_Editor::TableInsertColumn(bool right)
{
    if (QTextTable* t = CaretTable()) {
        const QTextTableCell cell = t->cellAt(ActiveEditor()->textCursor());
        t->insertColumns(right ? cell.column() + cell.columnSpan() : cell.column(), 1);
        // Percentage widths fit the new column count.
        QTextTableFormat f = t->format();
        if (!f.columnWidthConstraints().isEmpty()) {
            f.clearColumnWidthConstraints();
            t->setFormat(f);
        }
    }
}

// The rows or columns the selection covers, else the caret's cell's.
static std::pair<int, int> tableSpan(QTextTable* t, const QTextCursor& c, bool rows)
{
    int firstRow, numRows, firstCol, numCols;
    // Qt sets the values to -1 when the selection does not span several cells. Text selected
    // within one cell therefore counts like a plain caret there.
    c.selectedTableCells(&firstRow, &numRows, &firstCol, &numCols);
    if (firstRow < 0) {
        const QTextTableCell cell = t->cellAt(c);
        return rows ? std::pair{cell.row(), cell.rowSpan()} : std::pair{cell.column(), cell.columnSpan()};
    }
    return rows ? std::pair{firstRow, numRows} : std::pair{firstCol, numCols};
}

void T_Editor::TableDeleteRows()
{
    if (QTextTable* t = CaretTable()) {
        const auto [first, n] = tableSpan(t, ActiveEditor()->textCursor(), true);
        if (n >= t->rows()) {
            QTextCursor c = t->firstCursorPosition();
            // If no row would remain, the table is removed as a piece of text. The selection
            // starts one character before the first cell and ends one behind the last, so that the
            // characters marking the table's start and end go with it.
            c.setPosition(t->firstPosition() - 1);
            c.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        } else {
            t->removeRows(first, n);
        }
    }
}

void T_Editor::TableDeleteColumns()
{
    if (QTextTable* t = CaretTable()) {
        const auto [first, n] = tableSpan(t, ActiveEditor()->textCursor(), false);
        if (n >= t->columns()) {
            TableDeleteRows();
            return;
        }
        t->removeColumns(first, n);
        // The old width constraints counted the removed columns too. Without them the remaining
        // columns are laid out afresh over the table's width.
        QTextTableFormat f = t->format();
        f.clearColumnWidthConstraints();
        t->setFormat(f);
    }
}

void T_Editor::TableSelect()
{
    if (QTextTable* t = CaretTable()) {
        QTextCursor c = ActiveEditor()->textCursor();
        // In a table of more than one cell this selection spans cells, so the commands that read
        // the selected cells afterwards apply to the whole table.
        c.setPosition(t->firstPosition());
        c.setPosition(t->lastPosition(), QTextCursor::KeepAnchor);
        ActiveEditor()->setTextCursor(c);
    }
}

void T_Editor::TableMerge()
{
    if (QTextTable* t = CaretTable())
        t->mergeCells(ActiveEditor()->textCursor());
}

void T_Editor::TableSplit()
{
    if (QTextTable* t = CaretTable()) {
        const QTextTableCell cell = t->cellAt(ActiveEditor()->textCursor());
        // Splitting to 1 × 1 undoes a merge: a cell that spans 2 rows and 3 columns becomes six
        // cells again. A cell that was not merged stays as it is.
        t->splitCell(cell.row(), cell.column(), 1, 1);
    }
}

void T_Editor::TableHeaderRows()
{
    if (QTextTable* t = CaretTable()) {
        const QTextTableCell cell = t->cellAt(ActiveEditor()->textCursor());
        QTextTableFormat f = t->format();
        // The rows up to the caret's repeat; again on the same row: none.
        const int rows = cell.row() + cell.rowSpan();
        // With the caret in the second row, the first two rows repeat on each page. The same
        // command there again finds the count already at 2 and sets it to 0.
        f.setHeaderRowCount(f.headerRowCount() == rows ? 0 : rows);
        t->setFormat(f);
    }
}

bool T_Editor::TableCellProperties()
{
    QTextTable* t = CaretTable();
    if (!t)
        return false;
    QTextCursor caret = ActiveEditor()->textCursor();
    QTextTableCell cell = t->cellAt(caret);
    // The dialog opens with the values of the caret's cell, even if more cells are selected. On OK
    // the chosen values go to all of them.
    QTextTableCellFormat cf = cell.format().toTableCellFormat();
    QDialog d(this);
    d.setObjectName(u"T_VlastnostiBunky"_s);
    d.setWindowTitle(u"Vlastnosti buňky"_s);
    auto* form = new QFormLayout(&d);
    auto* align = new QComboBox(&d);
    align->setObjectName(u"cbZarovnani"_s);
    align->addItem(u"Nahoru"_s, int(QTextCharFormat::AlignTop));
    align->addItem(u"Na střed"_s, int(QTextCharFormat::AlignMiddle));
    align->addItem(u"Dolů"_s, int(QTextCharFormat::AlignBottom));
    // A cell without an alignment of its own matches none of the entries, and findData returns -1.
    // The first entry, top, is then shown.
    align->setCurrentIndex(std::max(0, align->findData(int(cf.verticalAlignment()))));
    auto* fill = new QCheckBox(u"Barva pozadí"_s, &d);
    fill->setObjectName(u"cbPozadi"_s);
    QColor colour = cf.background().style() != Qt::NoBrush ? cf.background().color() : QColor(224, 224, 224);
    fill->setChecked(cf.background().style() != Qt::NoBrush);
    auto* pick = new QPushButton(u"Zvolit..."_s, &d);
    pick->setObjectName(u"btBarva"_s);
    connect(pick, &QPushButton::clicked, &d, [&] {
        const QColor c = QColorDialog::getColor(colour, &d, u"Barva pozadí"_s);
        if (c.isValid()) {
            colour = c;
            // Choosing a colour also turns the fill on. Otherwise the choice would have no effect,
            // because an unchecked box clears the background on OK.
            fill->setChecked(true);
        }
    });
    auto* fillRow = new QHBoxLayout;
    fillRow->addWidget(fill);
    fillRow->addWidget(pick);
    auto* padding = new QDoubleSpinBox(&d);
    padding->setObjectName(u"seOdsazeni"_s);
    padding->setRange(0, 50);
    // The padding is a property of the table and not of a cell, so it changes for the whole table
    // whichever cells are selected.
    padding->setValue(t->format().cellPadding());
    form->addRow(u"Svislé zarovnání"_s, align);
    form->addRow(fillRow);
    form->addRow(u"Vnitřní okraj tabulky [px]"_s, padding);
    form->addRow(OkStorno(d));
    if (d.exec() != QDialog::Accepted)
        return false;
    // Every selected cell, else the caret's.
    int firstRow, numRows, firstCol, numCols;
    caret.selectedTableCells(&firstRow, &numRows, &firstCol, &numCols);
    if (firstRow < 0) {
        firstRow = cell.row();
        firstCol = cell.column();
        numRows = numCols = 1;
    }
    for (int r = firstRow; r < firstRow + numRows; ++r)
        for (int c = firstCol; c < firstCol + numCols; ++c) {
            // For a merged cell several pairs of row and column return the same cell. It is then
            // formatted more than once, with the same result.
            QTextTableCell x = t->cellAt(r, c);
            QTextTableCellFormat f = x.format().toTableCellFormat();
            f.setVerticalAlignment(QTextCharFormat::VerticalAlignment(align->currentData().toInt()));
            if (fill->isChecked())
                f.setBackground(colour);
            else
                f.clearBackground();
            x.setFormat(f);
        }
    QTextTableFormat tf = t->format();
    tf.setCellPadding(padding->value());
    t->setFormat(tf);
    return true;
}

// --- page setup, header and footer ----------------------------------------------------------

double T_Editor::TextWidthPx(const RichDocument& doc)
{
    // This is the width of the text between the margins. A4 with margins of 20 mm leaves 170 mm,
    // about 643 pixels. The lower limit of 50 pixels keeps the value positive even if the margins
    // take up the whole sheet.
    const RichPageSetup& p = doc.pageSetup();
    const QSizeF paper = PaperSizeMm(p);
    return std::max(50.0, (paper.width() - p.marginLeft - p.marginRight) * PixelsPerMm);
}

double T_Editor::TextHeightPx(const RichDocument& doc)
{
    // The height is found like the width, from the top and bottom margins, with the same lower
    // limit.
    const RichPageSetup& p = doc.pageSetup();
    const QSizeF paper = PaperSizeMm(p);
    return std::max(50.0, (paper.height() - p.marginTop - p.marginBottom) * PixelsPerMm);
}


// --- zoom -----------------------------------------------------------------------------------

namespace {

// The steps must ascend: ZoomIn takes the first one above the present zoom, and ZoomOut searches
// from the end for the first one below it. Both ends equal the limits MinZoom and MaxZoom.
constexpr double ZoomSteps[] = {0.1, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 5};

} // namespace

void T_Editor::CreateViewPage()
{
    QWidget* zobrazit = AddRibbonPage(u"tsZobrazit"_s, u"Zobrazit"_s);
    QToolBar* g = AddGroup(zobrazit, u"grLupa"_s, u"Lupa"_s);
    AddAction(g, u"acZoomIn"_s, u"Zvětšit"_s, u"Zvětšit|Zvětší zobrazení stránky"_s, [this] { ZoomIn(); })
        ->setShortcut(QKeySequence::ZoomIn);
    AddAction(g, u"acZoomOut"_s, u"Zmenšit"_s, u"Zmenšit|Zmenší zobrazení stránky"_s, [this] { ZoomOut(); })
        ->setShortcut(QKeySequence::ZoomOut);
    AddAction(g, u"acZoom100"_s, u"100 %"_s, u"100 %|Stránka ve skutečné velikosti"_s, [this] { SetZoom(1.0); });
    AddAction(g, u"acZoomWidth"_s, u"Šířka stránky"_s, u"Šířka stránky|Stránka na šířku okna"_s,
              [this] { SetZoomMode(TEditorPage::zmPageWidth); });
    AddAction(g, u"acZoomPage"_s, u"Celá stránka"_s, u"Celá stránka|Celá stránka v okně"_s,
              [this] { SetZoomMode(TEditorPage::zmFullPage); });

    g = AddGroup(zobrazit, u"grRozlozeni"_s, u"Rozložení"_s);
    // The index of a choice is used as a TEditorPage::tLayout value, so the entries must keep the
    // order of that enum.
    AddChoices(g,
               {{u"acRozlozeniTisk"_s, u"Tisk"_s, u"Rozložení pro tisk|Stránky na papíře s okraji"_s},
                {u"acRozlozeniNormalni"_s, u"Normální"_s,
                 u"Normální rozložení|Text v šířce stránky bez okrajů, s konci stránek"_s},
                {u"acRozlozeniWeb"_s, u"Web"_s, u"Rozložení webu|Text zalomený na šířku okna, bez stránek"_s}},
               fLayout, [this](int i) { SetLayout(i); });

    g = AddGroup(zobrazit, u"grPanely"_s, u"Zobrazit"_s);
    // The handler reverses the stored flag and not the state of the button. SetViewThumbnails then
    // sets the button from the flag, so both agree also after a call from code.
    AddAction(
        g, u"acMiniatury"_s, u"Miniatury"_s, u"Miniatury|Zobrazí / skryje panel miniatur stránek"_s,
        [this] { SetViewThumbnails(!fViewThumbs); }, true);
    AddAction(
        g, u"acNetisknutelne"_s, u"Netisknutelné znaky"_s,
        u"Netisknutelné znaky|Zobrazí / skryje mezery, tabelátory a konce odstavců"_s,
        [this] { SetShowMarks(!fShowMarks); }, true);

    g = AddGroup(zobrazit, u"grJednotky"_s, u"Jednotky"_s);
    auto* units = new QComboBox(g);
    units->setObjectName(u"cbJednotky"_s);
    units->setToolTip(u"Jednotky pravítek"_s);
    // The order is that of TEditorPage::tUnit, because the index of the entry goes straight to
    // SetUnit.
    units->addItems({u"cm"_s, u"mm"_s, u"palce"_s, u"body"_s});
    g->addWidget(units);
    connect(units, &QComboBox::activated, this, [this](int unit) { SetUnit(unit); });

    g = AddGroup(zobrazit, u"grProchazet"_s, u"Procházet"_s);
    fBrowse = new QComboBox(g);
    fBrowse->setObjectName(u"cbProchazet"_s);
    fBrowse->setToolTip(u"Druh objektu pro procházení"_s);
    // Browse receives the index of the entry as the kind, so the order here has to agree with the
    // br constants it compares with.
    for (const QString& kind : {u"Stránka"_s, u"Tabulka"_s, u"Obrázek"_s, u"Nadpis"_s, u"Hypertextový odkaz"_s,
                                u"Hledaný text"_s})
        fBrowse->addItem(kind);
    g->addWidget(fBrowse);
    AddAction(g, u"acPredchozi"_s, u"Předchozí"_s, u"Předchozí|Přejde na předchozí objekt zvoleného druhu"_s,
              [this] { Browse(fBrowse->currentIndex(), false); });
    AddAction(g, u"acDalsi"_s, u"Další"_s, u"Další|Přejde na další objekt zvoleného druhu"_s,
              [this] { Browse(fBrowse->currentIndex(), true); });
    static_cast<QHBoxLayout*>(zobrazit->layout())->addStretch(1);
}

void T_Editor::SetLayout(int layout)
{
    // The value is clamped first, because it is used below both as an enum value and as an index
    // into the names. The layout goes to the views of all editors, not just the active one.
    fLayout = std::clamp(layout, int(TEditorPage::lyPrint), int(TEditorPage::lyWeb));
    for (int i = 0; i < EditorCount(); ++i)
        View(i)->SetLayout(TEditorPage::tLayout(fLayout));
    const char16_t* names[3] = {u"acRozlozeniTisk", u"acRozlozeniNormalni", u"acRozlozeniWeb"};
    if (QAction* a = Action(QString::fromUtf16(names[fLayout])))
        a->setChecked(true);
    fThumbs->Refresh();
    UpdateStatus();
}

void T_Editor::SetUnit(int unit)
{
    fUnit = std::clamp(unit, int(TEditorPage::unCentimetres), int(TEditorPage::unPoints));
    for (int i = 0; i < EditorCount(); ++i)
        View(i)->SetUnit(TEditorPage::tUnit(fUnit));
    // Setting the index from code does not emit activated, so this does not call SetUnit again.
    if (auto* units = findChild<QComboBox*>(u"cbJednotky"_s))
        units->setCurrentIndex(fUnit);
}

void T_Editor::SetViewThumbnails(bool on)
{
    fViewThumbs = on;
    if (QAction* a = Action(u"acMiniatury"_s))
        a->setChecked(on);
    fThumbs->setVisible(on);
}

void T_Editor::ApplyShowMarks(QTextDocument* doc) const
{
    // The option belongs to a document and not to the edit, so EditPart calls this again after it
    // shows the header or footer.
    QTextOption o = doc->defaultTextOption();
    const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    o.setFlags(fShowMarks ? o.flags() | marks : o.flags() & ~marks);
    // The option is set only if the flags really change, which spares the document a needless new
    // layout.
    if (o.flags() != doc->defaultTextOption().flags()) {
        // Only the look changes, not the document.
        const bool modified = doc->isModified();
        doc->setDefaultTextOption(o);
        doc->setModified(modified);
    }
}

bool T_Editor::Browse(int kind, bool next)
{
    QTextEdit* e = ActiveEditor();
    TEditorPage* view = ActiveView();
    RichDocument* doc = ActiveDocument();
    if (!e || !view || !doc)
        return false;
    QTextDocument* d = e->document();
    // For the other kinds the objects are sought from the caret, and for pages from the caret's
    // paragraph, so scrolling alone does not change what comes next.
    const int at = e->textCursor().position();
    bool found = false;
    if (kind == brFound) {
        const auto* what = fFind ? fFind->findChild<QLineEdit*>(u"edNajit"_s) : nullptr;
        if (!what || what->text().isEmpty()) {
            // Nothing sought yet: the find dialog asks what.
            ShowFind(false);
            return false;
        }
        // The text comes from the find dialog, but the search here ignores case whatever the
        // dialog's box says.
        found = Find(what->text(), false, !next);
    } else if (kind == brPage) {
        const QList<double> tops = view->PageTops();
        // The page is taken from the top of the caret's paragraph. A paragraph that runs over a
        // page end counts to the page on which it starts.
        const int page = view->PageAt(d->documentLayout()->blockBoundingRect(e->textCursor().block()).top());
        const int to = page + (next ? 1 : -1);
        if (to >= 1 && to <= tops.size()) {
            // The page's first line.
            QTextBlock b = d->begin();
            // The walk stops at the first paragraph whose top is not above the page's start. With
            // pages at 0, 1000 and 2000 and page 2 wanted, this is the first paragraph at 1000 or
            // below. If there is none, the last paragraph is used.
            while (b.next().isValid() && d->documentLayout()->blockBoundingRect(b).top() < tops[to - 1])
                b = b.next();
            e->setTextCursor(QTextCursor(to == 1 ? d->begin() : b));
            // Placing the caret scrolls only as far as needed to show it, so the view is brought
            // to the top of the page separately.
            view->ShowPage(to);
            found = true;
        }
    } else {
        // Where the objects of the kind start, in document order.
        QList<int> starts;
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            if (kind == brTable) {
                // Every cell has at least one paragraph, so the same table comes up many times in
                // this walk. Its first position identifies it and is kept once.
                if (QTextTable* t = QTextCursor(b).currentTable(); t && !starts.contains(t->firstPosition()))
                    starts << t->firstPosition();
                continue;
            }
            if (kind == brHeading) {
                // Adjacent paragraphs with the same heading style count as one heading, and just
                // the first of them is a stop.
                const int no = b.blockFormat().intProperty(RichParaStyleNo);
                if (doc->styles().hasPara(no) && doc->styles().para(no).outlineLevel > 0 &&
                    !(b.previous().isValid() && b.previous().blockFormat().intProperty(RichParaStyleNo) == no))
                    starts << b.position();
                continue;
            }
            // A link may consist of several fragments, for instance when a part of it is bold.
            // Only the fragment where it begins is recorded.
            bool inLink = false;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (kind == brPicture && f.isImageFormat())
                    starts << it.fragment().position();
                if (kind == brLink && f.isAnchor() && !inLink)
                    starts << it.fragment().position();
                inLink = f.isAnchor();
            }
        }
        std::sort(starts.begin(), starts.end());
        int to = -1;
        // The comparisons are strict, so a caret at the start of an object moves on. With starts
        // at 10, 50 and 90 and the caret at 50, next gives 90. Previous gives 10, as without the
        // break the last start before the caret remains.
        for (int p : starts)
            if (next ? p > at : p < at) {
                to = p;
                if (next)
                    break;
            }
        if (to >= 0) {
            QTextCursor c(d);
            c.setPosition(to);
            e->setTextCursor(c);
            found = true;
        }
    }
    if (!found) {
        QApplication::beep();
        fStatus->showMessage(next ? u"Další objekt nebyl nalezen."_s : u"Předchozí objekt nebyl nalezen."_s, 4000);
    }
    e->setFocus();
    return found;
}

TEditorPage* T_Editor::ActiveView() const
{
    return View(fActive);
}

double T_Editor::Zoom() const
{
    // The view is asked because the page width and whole page modes work out a factor of their
    // own, which fZoom does not follow. The stored value serves only when there is no view.
    const TEditorPage* v = ActiveView();
    return v ? v->Zoom() : fZoom;
}

void T_Editor::SetZoom(double factor)
{
    // Setting a factor ends the modes that follow the size of the window. Values outside the
    // limits are clamped before they reach the views.
    fZoomMode = TEditorPage::zmPercent;
    fZoom = std::clamp(factor, TEditorPage::MinZoom, TEditorPage::MaxZoom);
    for (int i = 0; i < EditorCount(); ++i)
        View(i)->SetZoom(fZoom);
    UpdateStatus();
}

void T_Editor::SetZoomMode(int mode)
{
    fZoomMode = mode;
    for (int i = 0; i < EditorCount(); ++i)
        View(i)->SetZoomMode(TEditorPage::tZoomMode(mode));
    UpdateStatus();
}

void T_Editor::ZoomIn()
{
    // The start is the zoom really shown, so stepping also works from a fitted page: from 1.13 it
    // goes to 1.25. The tolerance treats a zoom of 0.998 as 1, and the next step is then 1.25 and
    // not 1.
    const double now = Zoom();
    for (double step : ZoomSteps)
        if (step > now + 0.005) {
            SetZoom(step);
            return;
        }
    SetZoom(TEditorPage::MaxZoom);
}

void T_Editor::ZoomOut()
{
    // This mirrors ZoomIn from the upper end of the steps: from 1.13 it goes to 1, and from 1 to
    // 0.75.
    const double now = Zoom();
    for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it)
        if (*it < now - 0.005) {
            SetZoom(*it);
            return;
        }
    SetZoom(TEditorPage::MinZoom);
}

void T_Editor::UpdateZoomStatus()
{
    if (fZoomButton)
        fZoomButton->setText(u"%1 %"_s.arg(qRound(Zoom() * 100)));
}

bool T_Editor::PageSetupDialog()
{
    RichDocument* doc = ActiveDocument();
    if (!doc)
        return false;
    RichPageSetup setup = doc->pageSetup();
    QDialog d(this);
    d.setObjectName(u"T_VzhledStranky"_s);
    d.setWindowTitle(u"Vzhled stránky"_s);
    auto* layout = new QVBoxLayout(&d);
    auto* paperBox = new QGroupBox(u"Papír"_s, &d);
    auto* paperForm = new QFormLayout(paperBox);
    auto* paper = new QComboBox(paperBox);
    paper->setObjectName(u"cbPapir"_s);
    const QSizeF now = PaperSizeMm(setup);
    // The sides are sorted because the orientation is chosen separately. A landscape A4 of 297 ×
    // 210 is thus still found as A4.
    const double shortSide = std::min(now.width(), now.height()), longSide = std::max(now.width(), now.height());
    for (const Paper& p : Papers)
        paper->addItem(QString::fromUtf16(p.name), QSizeF(p.width, p.height));
    // The last entry holds the present size, so a paper that matches no format stays selectable
    // and is not changed by confirming the dialog. It is the default, and the loop below replaces
    // it if a known format fits.
    paper->addItem(u"Vlastní"_s, QSizeF(shortSide, longSide));
    paper->setCurrentIndex(paper->count() - 1);
    for (int i = 0; i + 1 < paper->count(); ++i) {
        const QSizeF s = paper->itemData(i).toSizeF();
        // The tolerance of half a millimetre accepts rounded sizes: a stored 216 × 279 differs
        // from the Letter entry by 0.1 and 0.4 and is recognised.
        if (qAbs(s.width() - shortSide) < 0.5 && qAbs(s.height() - longSide) < 0.5)
            paper->setCurrentIndex(i);
    }
    paperForm->addRow(u"Formát"_s, paper);
    auto* portrait = new QRadioButton(u"Na výšku"_s, paperBox);
    portrait->setObjectName(u"rbNaVysku"_s);
    auto* landscape = new QRadioButton(u"Na šířku"_s, paperBox);
    landscape->setObjectName(u"rbNaSirku"_s);
    (now.width() > now.height() ? landscape : portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    paperForm->addRow(u"Orientace"_s, orientation);
    layout->addWidget(paperBox);
    auto* marginBox = new QGroupBox(u"Okraje [mm]"_s, &d);
    auto* margins = new QGridLayout(marginBox);
    QDoubleSpinBox* edits[6];
    const char16_t* names[6] = {u"seLevy", u"sePravy", u"seHorni", u"seDolni", u"seZahlavi", u"seZapati"};
    const char16_t* captions[6] = {u"Levý", u"Pravý", u"Horní", u"Dolní", u"Záhlaví od okraje", u"Zápatí od okraje"};
    // The six arrays share one order: left, right, top, bottom, header, footer. The check of the
    // margins and the final assignment use the same indexes.
    const double values[6] = {setup.marginLeft,    setup.marginRight,   setup.marginTop,
                              setup.marginBottom,  setup.headerDistance, setup.footerDistance};
    for (int i = 0; i < 6; ++i) {
        edits[i] = new QDoubleSpinBox(marginBox);
        edits[i]->setObjectName(QString::fromUtf16(names[i]));
        edits[i]->setRange(0, 100);
        edits[i]->setDecimals(1);
        edits[i]->setValue(values[i]);
        // Two pairs of label and field share a row. Index 3, for example, goes to row 1 with its
        // label in column 2 and its field in column 3.
        margins->addWidget(new QLabel(QString::fromUtf16(captions[i]), marginBox), i / 2, (i % 2) * 2);
        margins->addWidget(edits[i], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(marginBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Storno"_s);
    // OK first checks the margins against the chosen paper in its chosen orientation, and the
    // dialog stays open if they do not fit. At least 20 mm must be left each way, so on an upright
    // A4 the left and right margins may add up to 190 mm.
    connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
        const QSizeF s = paper->currentData().toSizeF();
        const double w = landscape->isChecked() ? s.height() : s.width();
        const double h = landscape->isChecked() ? s.width() : s.height();
        // The text must keep some room between the margins.
        if (edits[0]->value() + edits[1]->value() > w - 20 || edits[2]->value() + edits[3]->value() > h - 20) {
            MsgBox(u"Vzhled stránky"_s, u"Okraje jsou větší než stránka."_s, DefMsgButton, mbOK, mbxWarrning);
            return;
        }
        d.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(buttons);
    if (d.exec() != QDialog::Accepted)
        return false;
    const QSizeF s = paper->currentData().toSizeF();
    // The sides are stored as the list has them, the shorter one first, and the orientation goes
    // into its own flag. Swapping the sides here as well would count the orientation twice.
    setup.paperWidth = s.width();
    setup.paperHeight = s.height();
    setup.landscape = landscape->isChecked();
    setup.marginLeft = edits[0]->value();
    setup.marginRight = edits[1]->value();
    setup.marginTop = edits[2]->value();
    setup.marginBottom = edits[3]->value();
    setup.headerDistance = edits[4]->value();
    setup.footerDistance = edits[5]->value();
    // An unchanged setup still returns true, since the dialog was confirmed, but the document is
    // not marked as modified.
    if (setup == doc->pageSetup())
        return true;
    doc->pageSetup() = setup;
    // The page setup is assigned directly and not through the text, so the modified flag has to be
    // set by hand. The view must then be told of the new paper and margins.
    doc->document()->setModified(true);
    ApplyPageView();
    UpdateStatus();
    return true;
}

int T_Editor::EditedPart() const
{
    const QTextEdit* e = ActiveEditor();
    const RichDocument* doc = ActiveDocument();
    if (!e || !doc)
        return 0;
    // No separate state is kept: the part being edited is recognised by which document the edit
    // shows.
    return e->document() == doc->header() ? 1 : e->document() == doc->footer() ? 2 : 0;
}

void T_Editor::EditPart(int part)
{
    QTextEdit* e = ActiveEditor();
    RichDocument* doc = ActiveDocument();
    if (!e || !doc)
        return;
    // The same edit widget shows the text, the header or the footer by swapping its document. If
    // the wanted document is already shown, the swap is skipped.
    QTextDocument* target = part == 1 ? doc->header() : part == 2 ? doc->footer() : doc->document();
    if (e->document() != target) {
        target->setUndoRedoEnabled(true);
        // The marks and the page layout were applied to the document shown before, so both are set
        // again for the new one. The thumbnails are then given the view anew.
        e->setDocument(target);
        ApplyShowMarks(target);
        ApplyPageView();
        fThumbs->SetView(ActiveView());
        // The header and footer are edited on their own, on a tinted page.
        e->setStyleSheet(part == 0 ? QString() : u"QTextEdit { background: #fffbe6; }"_s);
    }
    const char16_t* names[3] = {u"acUpravitDokument", u"acUpravitZahlavi", u"acUpravitZapati"};
    if (QAction* a = Action(QString::fromUtf16(names[std::clamp(part, 0, 2)])))
        a->setChecked(true);
    // For the document itself the message is empty, which clears the note about the header or
    // footer.
    fStatus->showMessage(part == 1 ? u"Úprava záhlaví"_s : part == 2 ? u"Úprava zápatí"_s : QString());
    UpdateStatus();
    fCommands->UpdateActions();
    e->setFocus();
}

// --- markers --------------------------------------------------------------------------------

namespace {

bool isLabelAt(const QTextDocument* doc, int position)
{
    // The last character of a document is the end of its final paragraph, which cannot be a
    // marker. Callers may pass -1, as Backspace at the very start does.
    if (position < 0 || position >= doc->characterCount() - 1)
        return false;
    // A cursor needs a document that is not const, but here it only reads.
    QTextCursor c(const_cast<QTextDocument*>(doc));
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    // Both tests are needed, because text typed beside a marker can take over its format without
    // being one. With the selection ending behind the character, charFormat returns the format of
    // exactly that character.
    return c.selectedText() == QString(QChar::ObjectReplacementCharacter) && RichDocument::isLabel(c.charFormat());
}

QTextCharFormat withoutLabel(QTextCharFormat f)
{
    // The format comes by value, so the marker's own format is not changed. Without its object
    // type and marker properties it is an ordinary text format that keeps the font and colours.
    f.clearProperty(QTextFormat::ObjectType);
    f.clearProperty(QTextFormat::TextVerticalAlignment);
    f.clearProperty(QTextFormat::TextToolTip);
    for (int p : {RichLabelName, RichLabelTag, RichLabelHint, RichLabelProtect, RichLabelText})
        f.clearProperty(p);
    return f;
}

} // namespace

bool T_Editor::MarkerEvent(QTextEdit* edit, QEvent* event)
{
    // The result follows the rule of event filters: true means the event is used up, false lets
    // the edit handle it as usual.
    if (event->type() == QEvent::KeyPress && edit == edit->focusWidget()) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QTextCursor c = edit->textCursor();
        // Tab goes from cell to cell; after the last cell it adds a row.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & Qt::ControlModifier)) {
            if (QTextTable* t = c.currentTable()) {
                const QTextTableCell cell = t->cellAt(c);
                const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
                // The column behind a merged cell is its column plus its span. In a table of three
                // columns, Tab in the last cell of row 0 gives column 3, which becomes column 0 of
                // row 1. If there is no such row, one is appended.
                int r = cell.row(), col = back ? cell.column() - 1 : cell.column() + cell.columnSpan();
                if (col >= t->columns()) {
                    col = 0;
                    if (++r >= t->rows())
                        t->appendRows(1);
                } else if (col < 0) {
                    col = t->columns() - 1;
                    r = std::max(0, r - 1);
                }
                edit->setTextCursor(t->cellAt(r, col).firstCursorPosition());
                // The key is used up here, otherwise the edit would also put a tab character into
                // the cell.
                return true;
            }
        }
        if (k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
            (k->key() == Qt::Key_Tab && !c.currentTable()))
            AutoLink(edit);
        if ((k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) && !c.hasSelection()) {
            // One key never takes a marker: it goes whole through the template commands or a
            // deliberate selection.
            const int at = k->key() == Qt::Key_Backspace ? c.position() - 1 : c.position();
            if (isLabelAt(edit->document(), at)) {
                fStatus->showMessage(u"Značku lze odstranit jen příkazem šablony nebo jejím výběrem."_s, 4000);
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease && event->isPointerEvent()) {
        // Ctrl with a click follows a link; a plain click puts the caret into it for editing.
        auto* m = static_cast<QMouseEvent*>(event);
        // With text selected the release ends a selection and not a click, so no link is opened
        // then.
        if (m->button() == Qt::LeftButton && (m->modifiers() & Qt::ControlModifier) && !edit->textCursor().hasSelection())
            if (const QString href = edit->anchorAt(m->position().toPoint()); !href.isEmpty())
                QDesktopServices::openUrl(QUrl::fromUserInput(href));
        return false;
    }
    if (event->type() == QEvent::MouseMove && event->isPointerEvent()) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The mouse position is relative to the viewport and the layout works in document
        // coordinates, so the scroll offsets are added.
        const QPointF at(pos.x() + edit->horizontalScrollBar()->value(), pos.y() + edit->verticalScrollBar()->value());
        const int hit = edit->document()->documentLayout()->hitTest(at, Qt::ExactHit);
        bool section = false;
        // A hit test returns a position between characters. Over the right half of a marker it is
        // the one behind it, so both neighbours are checked. Without an exact hit the result is
        // -1, and neither counts.
        for (int p : {hit, hit - 1})
            if (hit >= 0 && isLabelAt(edit->document(), p)) {
                QTextCursor c(edit->document());
                // charFormat describes the character before the cursor, so the cursor is put
                // behind the marker to read its data.
                c.setPosition(p + 1);
                section = section || isSection(RichDocument::labelFrom(c.charFormat()));
            }
        const bool link = (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier) &&
                          !edit->anchorAt(pos).isEmpty();
        // The cursor is set at every move, which also brings back the text cursor after the mouse
        // leaves a section marker or link.
        edit->viewport()->setCursor(section || link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    }
    return false;
}

void T_Editor::FixTypingFormat(QTextEdit* edit)
{
    const QTextCursor c = edit->textCursor();
    // Only a caret that has taken over a marker's format needs this. Without the correction, the
    // typed text would carry the properties of the marker.
    if (c.hasSelection() || !RichDocument::isLabel(edit->currentCharFormat()))
        return;
    // Text typed beside a marker takes the look of the text around it.
    const QTextBlock b = c.block();
    QTextCharFormat before, after;
    bool hasBefore = false, hasAfter = false;
    // The scan remembers the last ordinary fragment that ends at or before the caret and the first
    // one after that. Markers and pictures do not count, so with text, a marker and the caret in
    // this order, the text before the marker is found.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const QTextCharFormat f = fr.charFormat();
        if (RichDocument::isLabel(f) || f.isImageFormat())
            continue;
        if (fr.position() + fr.length() <= c.position()) {
            before = f;
            hasBefore = true;
        } else if (!hasAfter) {
            after = f;
            hasAfter = true;
        }
    }
    // The text before the caret is preferred, then the text after it, and in a paragraph without
    // ordinary text the block's own format. The result is cleaned once more, since that format may
    // carry marker properties too.
    edit->setCurrentCharFormat(withoutLabel(hasBefore ? before : hasAfter ? after : b.charFormat()));
}

} // namespace kx
