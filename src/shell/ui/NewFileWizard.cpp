/*
 * Runs a one-page modal wizard in which the user picks what a new file starts from. GetNewFileName
 * makes sure the page is registered, then builds the wizard around the caller's choice. The page
 * gets that choice through the manager's parent form, lists the entries for its WorkDir and writes
 * the picked pattern back in SavePage. The page keeps a pointer to the choice, not a copy, so the
 * choice must outlive the page.
 */
#include "shell/ui/NewFileWizard.h"

#include "shell/NewFilePatterns.h"

#include <QComboBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cPageClass = u"TNewFilePageClass"_s;

// The picture left of the page: a document on a blue ground.
QLabel* Picture(QWidget* parent)
{
    QPixmap pm(120, 260);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(40, 80, 150));
    g.setColorAt(1, QColor(150, 190, 230));
    p.fillRect(pm.rect(), g);
    const QPixmap doc = parent->style()->standardIcon(QStyle::SP_FileIcon).pixmap(64, 64);
    p.drawPixmap((pm.width() - 64) / 2, 40, doc);
    // Painting has to end before the label takes the pixmap.
    p.end();
    auto* l = new QLabel(parent);
    l->setObjectName(u"Image1"_s);
    l->setPixmap(pm);
    l->setAlignment(Qt::AlignTop);
    return l;
}

} // namespace

TnewFileWizardClass::TnewFileWizardClass(NewFileChoice& choice, QWidget* parent)
    : TvexWizardClass(parent), fChoice(choice)
{
    setObjectName(u"newFileWizard"_s);
    setWindowTitle(u"Vytvoření nového souboru"_s);
    SetPicture(Picture(this));
    resize(520, 300);
}

TNewFilePageClass::TNewFilePageClass() : cbVzor(new QComboBox(this)), fText(new QLabel(this))
{
    setObjectName(u"NewFilePage"_s);
    auto* title = new QLabel(u"Vzor pro vytvoření nového souboru:"_s, this);
    title->setObjectName(u"Label1"_s);
    fText->setObjectName(u"Label2"_s);
    cbVzor->setObjectName(u"cbVzor"_s);
    cbVzor->setEditable(false);
    auto* l = new QVBoxLayout(this);
    l->addWidget(fText);
    l->addStretch(1);
    l->addWidget(title);
    l->addWidget(cbVzor);
    // activated fires on user picks only, so the index changes made in Fill do not reach the
    // manager.
    connect(cbVzor, &QComboBox::activated, this, [this](int) {
        if (fManager)
            fManager->SetNextEnabled(cbVzor->currentIndex() >= 0);
    });
}

void TNewFilePageClass::Fill(NewFileChoice& choice)
{
    fChoice = &choice;
    choice.PatternFileName.clear();
    fText->setText(
        u"Vyberte ze seznamu jaký nový soubor chcete vytvořit. \n\nMůžete si vytvořit vlastní vzory pro "
        u"vytvoření nového \nsouboru. Stačí vytvořit nový soubor z implicitního nastavení \na uložit jej jako "
        u"\"%1\".\n\nSoubory vzorů se poté nabídnou v následujícím seznamu."_s.arg(
            u"Soubory s vzorem výpočtu Kalorix (*.kxpat)"_s));
    cbVzor->clear();
    cbVzor->addItems(NewFileEntries(choice.WorkDir));
    // A combo box selects its first row when items are added to an empty list; -1 undoes that, so
    // the user must pick.
    cbVzor->setCurrentIndex(-1);
}

void TNewFilePageClass::SetWizardManager(IWizardManager* manager)
{
    fManager = manager;
    // Fills once: a later call with fChoice already set keeps the list and the selected row.
    if (!fChoice)
        if (auto* w = dynamic_cast<TnewFileWizardClass*>(manager->ParentForm()))
            Fill(w->Choice());
    manager->SetNextType(wbt_Finish);
    manager->SetNextEnabled(cbVzor->currentIndex() >= 0);
}

void TNewFilePageClass::SavePage()
{
    // Row 0 can finish the wizard but stores nothing, just like no selection (-1). Row 2 stores
    // the pattern file found for index 2 and its text as the new name.
    const int i = cbVzor->currentIndex();
    if (!fChoice || i <= 0)
        return;
    fChoice->PatternFileName = PatternFileOf(fChoice->WorkDir, i, cbVzor->currentText());
    fChoice->NewFileName = cbVzor->currentText();
}

QWidget* TNewFilePageClass::InitialFocusControl()
{
    return cbVzor;
}

void RegisterNewFileWizardPage()
{
    RegisterWizardPage(cPageClass, [] { return new TNewFilePageClass; });
}

bool GetNewFileName(NewFileChoice& choice, QWidget* parent)
{
    // The registration outlasts one dialog, so later calls skip it.
    if (!WizardPageRegistered(cPageClass))
        RegisterNewFileWizardPage();
    TnewFileWizardClass wizard(choice, parent);
    wizard.Start();
    return wizard.exec() == QDialog::Accepted;
}

} // namespace kx
