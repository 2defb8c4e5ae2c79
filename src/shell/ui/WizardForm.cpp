/*
 * Runs a wizard dialog whose pages are made by factories registered under their class names.
 * NavigateToPage() carries every page change: Start(), Prev() and Home() end in it, and pages can
 * call it through IWizardManager. It lets the old page save its state, embeds the new one, resets
 * the buttons and then hands control to the page. Pages stay in fData between visits, while
 * fPageStack holds just the way back. Finishing goes through Next(), which saves the stacked pages
 * and the current one before accepting the dialog.
 */
#include "shell/ui/WizardForm.h"

#include "core/app/Exceptions.h"
#include "core/ui/MsgBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Names are stored in lower case, so each lookup has to fold its key the same way. The
// function-local static is built at the first call, which lets static initialisers in other source
// files register pages whatever order they run in.
QHash<QString, WizardPageFactory>& factories()
{
    static QHash<QString, WizardPageFactory> f;
    return f;
}

struct ButtonLook
{
    const char16_t* caption;
    QStyle::StandardPixmap glyph;
    bool isDefault;
    // Kept on the button as the dynamic property "cancel", since QPushButton has no such flag of
    // its own.
    bool isCancel;
};

// clang-format off
const ButtonLook cLooks[] = {
    {u"&Další",       QStyle::SP_ArrowRight,          false, false},
    {u"&Předchozí",   QStyle::SP_ArrowLeft,           false, false},
    {u"Ok",           QStyle::SP_DialogOkButton,      true,  false},
    {u"&Storno",      QStyle::SP_DialogCancelButton,  false, true},
    {u"&Na začátek",  QStyle::SP_MediaSkipBackward,   false, false},
    {u"Hotovo",       QStyle::SP_DialogApplyButton,   true,  false},
    {u"Vymazat",      QStyle::SP_DialogResetButton,   false, true},
    {u"Uložit",       QStyle::SP_DialogSaveButton,    true,  false},
};
// clang-format on

} // namespace

// Registering a name again, even in another letter case, replaces the earlier factory. Pages
// already created stay in the cache of their frame.
void RegisterWizardPage(const QString& className, WizardPageFactory factory)
{
    factories().insert(className.toLower(), std::move(factory));
}

bool WizardPageRegistered(const QString& className)
{
    return factories().contains(className.toLower());
}

// cLooks is indexed by the enum value, so its rows must stay in the order of TWizardButtonType:
// wbt_Finish is 5 and finds "Hotovo".
QString TvexWizardClass::ButtonCaption(TWizardButtonType type)
{
    return QString::fromUtf16(cLooks[type].caption);
}

TvexWizardClass::TvexWizardClass(QWidget* parent)
    : QDialog(parent), fEmbed(new QWidget(this)), fBody(new QHBoxLayout), fBtnHome(new QPushButton(this)), fBtnPrev(new QPushButton(this)),
      fBtnNext(new QPushButton(this))
{
    fEmbed->setObjectName(u"pnlEmbed"_s);
    fBtnHome->setObjectName(u"BtnHome"_s);
    fBtnPrev->setObjectName(u"BtnPrev"_s);
    fBtnNext->setObjectName(u"BtnNext"_s);
    auto* embed = new QVBoxLayout(fEmbed);
    embed->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setObjectName(u"pnlBottomButtons"_s);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(fBtnHome);
    buttons->addStretch(1);
    buttons->addWidget(fBtnPrev);
    buttons->addWidget(fBtnNext);
    auto* layout = new QVBoxLayout(this);
    fBody->addWidget(fEmbed, 1);
    layout->addLayout(fBody, 1);
    layout->addWidget(bar);
    SetButtonType(fBtnHome, wbt_First, ButtonCaption(wbt_First));
    fBtnHome->setDefault(false);
    fBtnHome->setVisible(false);
    connect(fBtnHome, &QPushButton::clicked, this, &TvexWizardClass::Home);
    connect(fBtnPrev, &QPushButton::clicked, this, &TvexWizardClass::Prev);
    connect(fBtnNext, &QPushButton::clicked, this, [this] {
        if (fNextActsAsPrev)
            Prev();
        else
            Next();
    });
}

// A page that was navigated away from has no parent widget, so Qt would not delete it with the
// dialog. Each page is in fData once, however often it was visited or stacked.
TvexWizardClass::~TvexWizardClass()
{
    fAllowDeletion = true;
    // The cache owns the pages, also the one embedded.
    for (QWidget* page : std::as_const(fData)) {
        page->setParent(nullptr);
        delete page;
    }
}

// Kept out of the constructor because FirstPageClass() is virtual: called there, it would not
// reach the override of a derived wizard.
void TvexWizardClass::Start()
{
    NavigateToPage(FirstPageClass(), false);
}

void TvexWizardClass::SetPicture(QWidget* picture)
{
    // Index 0 puts the picture before fEmbed. It gets no stretch, so spare width goes to the page
    // area, which was added with stretch 1.
    fBody->insertWidget(0, picture);
}

QWidget* TvexWizardClass::FormByClassName(const QString& className) const
{
    return fData.value(className.toLower());
}

void TvexWizardClass::NavigateToPage(const QString& className, bool push)
{
    const QString key = className.toLower();
    // Tested before anything is touched, so an unknown class leaves the current page, the stack
    // and the buttons as they were.
    if (!factories().contains(key))
        KX_THROW(Exception, u"Unable to locate the form class "_s + className);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    // Restores painting and the cursor on every way out, also when a factory or a page callback
    // throws.
    auto restore = qScopeGuard([this] {
        setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    });

    // Null on the first navigation, when there is no page to put away.
    if (QWidget* cur = fCurForm) {
        cur->hide();
        fEmbed->layout()->removeWidget(cur);
        cur->setParent(nullptr);
        if (push)
            fPageStack.append({fCurClass, cur});
        // The old page saves before the new one is created or loads, so LoadState() can pick up
        // what SaveState() has just stored.
        if (auto* s = dynamic_cast<IWizardSaveState*>(cur))
            s->SaveState();
    }

    QWidget* page = fData.value(key);
    if (!page) {
        page = factories().value(key)();
        fData.insert(key, page);
    }
    page->setParent(fEmbed);
    fEmbed->layout()->addWidget(page);
    page->show();
    // Set before LoadState(), so a page that asks CurForm() while loading gets itself.
    fCurForm = page;
    fCurClass = className;
    if (auto* s = dynamic_cast<IWizardLoadState*>(page))
        s->LoadState();

    // Must be cleared before the resets below, because SetNextEnabled() does nothing while the
    // flag is set.
    fNextActsAsPrev = false;
    SetNextType(wbt_Next);
    SetNextEnabled(false);
    SetPrevType(wbt_Prev);
    SetPrevEnabled(false);
    fBtnNext->setAutoDefault(false);
    const bool nextVisible = dynamic_cast<IWizardNextPage*>(page) || dynamic_cast<IWizardExitPage*>(page);
    const bool prevVisible = !fPageStack.isEmpty() || dynamic_cast<IWizardPrevPage*>(page);
    fBtnNext->setVisible(nextVisible);
    fBtnPrev->setVisible(prevVisible);
    // An IWizardPrevPage page with an empty stack shows the button, but disabled until the page
    // enables it. This has to come before the block below, which copies the enabled state.
    SetPrevEnabled(!fPageStack.isEmpty());
    if (!nextVisible && prevVisible) {
        // The way back takes the right-hand place.
        fBtnNext->setText(fBtnPrev->text());
        fBtnNext->setIcon(fBtnPrev->icon());
        fBtnNext->setEnabled(fBtnPrev->isEnabled());
        fBtnNext->setDefault(false);
        fBtnNext->setVisible(true);
        fBtnPrev->setVisible(false);
        fNextActsAsPrev = true;
    }

    // Called after the button reset, so the types and enabled states a page sets from here last;
    // those set in LoadState() are overwritten.
    if (auto* p = dynamic_cast<IWizardPage*>(page))
        p->SetWizardManager(this);
    if (auto* f = dynamic_cast<IWizardFocusControl*>(page))
        if (QWidget* w = f->InitialFocusControl())
            w->setFocus();
}

// An empty caption selects the standard one from cLooks; the glyph and flags come from the type in
// either case.
void TvexWizardClass::SetButtonType(QPushButton* button, TWizardButtonType type, const QString& caption)
{
    const ButtonLook& look = cLooks[type];
    button->setText(caption.isEmpty() ? QString::fromUtf16(look.caption) : caption);
    button->setIcon(style()->standardIcon(look.glyph));
    button->setDefault(look.isDefault);
    button->setProperty("cancel", look.isCancel);
}

// Ignored while the next button stands in for the previous one; otherwise a page could switch off
// the way back.
void TvexWizardClass::SetNextEnabled(bool on)
{
    if (!fNextActsAsPrev)
        fBtnNext->setEnabled(on);
}

void TvexWizardClass::SetNextType(TWizardButtonType type, const QString& caption)
{
    fNextType = type;
    SetButtonType(fBtnNext, type, caption);
}

// Updates the hidden previous button too, so both agree while the next button stands in for it.
void TvexWizardClass::SetPrevEnabled(bool on)
{
    fBtnPrev->setEnabled(on);
    if (fNextActsAsPrev)
        fBtnNext->setEnabled(on);
}

void TvexWizardClass::SetPrevType(TWizardButtonType type, const QString& caption)
{
    fPrevType = type;
    SetButtonType(fBtnPrev, type, caption);
}

void TvexWizardClass::SetHomeVisible(bool on)
{
    fBtnHome->setVisible(on);
}

// ExitWizard() is asked first, so a page that implements both interfaces gets NextPageEvent() only
// when it declines to finish.
void TvexWizardClass::Next()
{
    QWidget* page = fCurForm;
    if (auto* e = dynamic_cast<IWizardExitPage*>(page); e && e->ExitWizard()) {
        SaveWizard();
        // From here on MayClose() answers true without asking.
        fClosingOk = true;
        accept();
        return;
    }
    if (auto* n = dynamic_cast<IWizardNextPage*>(page))
        n->NextPageEvent();
}

// The page can veto the step by clearing pop. With an empty stack nothing happens after its event.
void TvexWizardClass::Prev()
{
    bool pop = true;
    if (auto* p = dynamic_cast<IWizardPrevPage*>(fCurForm.data()))
        p->PrevPageEvent(pop);
    if (!pop || fPageStack.isEmpty())
        return;
    // The entry is taken off before navigating, and push is false, so the page being left is not
    // recorded and going back shortens the stack by one.
    const QString back = fPageStack.takeLast().first;
    NavigateToPage(back, false);
}

// Unwinds the stack down to and including the first page, whose name may also be stacked with a
// leading '#'. If it is not found, the stack ends up empty.
void TvexWizardClass::Home()
{
    const QString first = FirstPageClass();
    while (!fPageStack.isEmpty()) {
        const QString name = fPageStack.takeLast().first;
        if (name.compare(first, Qt::CaseInsensitive) == 0 || name.compare(u'#' + first, Qt::CaseInsensitive) == 0)
            break;
    }
    NavigateToPage(first, false);
}

QStringList TvexWizardClass::PageStack() const
{
    QStringList l;
    for (const auto& [name, page] : fPageStack)
        l.append(name);
    return l;
}

// Saves in visiting order, the current page last. Pages that were left by going back are off the
// stack and are not saved, although they are still cached.
void TvexWizardClass::SaveWizard()
{
    for (const auto& [name, page] : std::as_const(fPageStack))
        if (auto* s = dynamic_cast<IWizardSavePage*>(page))
            s->SavePage();
    if (auto* s = dynamic_cast<IWizardSavePage*>(fCurForm.data()))
        s->SavePage();
}

bool TvexWizardClass::MayClose()
{
    if (fClosingOk || fNextType == wbt_Finish)
        return true;
    return MsgBox(u"Potvrzení"_s, u"Opravdu chcete instalaci ukončit?"_s, mbYesNo, mbNo, mbxQuery) == mrYes;
}

// The close button and Escape both come here.
void TvexWizardClass::reject()
{
    if (MayClose())
        QDialog::reject();
}

} // namespace kx
