/*
 * Walks through an editor's text from its start and stops at each word the checker rejects. Run
 * makes the first search and opens the dialog only if there is a hit; the buttons then act on
 * fWord and move on through Next, which searches again from the end of the editor's selection. The
 * editor's own cursor thus carries the state between steps: FindNext selects the word, Change
 * replaces that selection, and Next reads where it ends.
 */
#include "shell/ui/SpellDialog.h"

#include "core/ui/MsgBox.h"
#include "shell/SpellChecker.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_SpellDialog::T_SpellDialog(QTextEdit* editor, SpellChecker& checker, std::function<void()> listsChanged,
                             QWidget* parent)
    : QDialog(parent), fEditor(editor), fChecker(checker), fListsChanged(std::move(listsChanged)),
      fChangeTo(new QLineEdit(this)), fSuggestions(new QListWidget(this))
{
    setObjectName(u"T_SpellDialog"_s);
    setWindowTitle(u"Kontrola pravopisu"_s);
    fChangeTo->setObjectName(u"edZmenitNa"_s);
    fSuggestions->setObjectName(u"lbNavrhy"_s);
    // Choosing a suggestion only copies it into the field; Change takes its text from the field,
    // so a typed correction and a chosen one go the same way.
    connect(fSuggestions, &QListWidget::currentTextChanged, fChangeTo, &QLineEdit::setText);
    connect(fSuggestions, &QListWidget::itemDoubleClicked, this, &T_SpellDialog::Change);
    auto* layout = new QGridLayout(this);
    auto* word = new QLabel(this);
    word->setObjectName(u"lbSlovo"_s);
    layout->addWidget(new QLabel(u"Není ve slovníku:"_s, this), 0, 0);
    layout->addWidget(word, 0, 1);
    layout->addWidget(new QLabel(u"Změnit na:"_s, this), 1, 0);
    layout->addWidget(fChangeTo, 1, 1);
    layout->addWidget(new QLabel(u"Návrhy:"_s, this), 2, 0, Qt::AlignTop);
    layout->addWidget(fSuggestions, 2, 1, 6, 1);
    // Each row gives a button its object name, caption and action. connect copies the action, so
    // the table may go away when the constructor ends.
    const struct
    {
        const char16_t* name;
        const char16_t* caption;
        std::function<void()> run;
    } buttons[] = {
        {u"btZmenit", u"Změnit", [this] { Change(); }},
        {u"btVynechat", u"Vynechat", [this] { Next(); }},
        {u"btVynechatVse", u"Vynechat vše", [this] {
             // The word must be used before Next, because the search clears fWord; the marks are
             // refreshed before it too.
             fChecker.IgnoreAll(fWord);
             if (fListsChanged)
                 fListsChanged();
             Next();
         }},
        {u"btPridat", u"Přidat do slovníku", [this] {
             if (!fChecker.AddToDictionary(fWord))
                 MsgBox(u"Kontrola pravopisu"_s, u"Slovo nelze uložit do uživatelského slovníku."_s, DefMsgButton, mbOK,
                        mbxError);
             if (fListsChanged)
                 fListsChanged();
             Next();
         }},
        {u"btZavrit", u"Zavřít", [this] { reject(); }},
    };
    int row = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setObjectName(QString::fromUtf16(b.name));
        // Otherwise Enter in the text field could press one of these buttons, as a dialog does
        // with its auto-default buttons.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.run);
        layout->addWidget(button, row++, 2);
    }
    resize(480, 300);
}

void T_SpellDialog::Run()
{
    fPos = 0;
    if (FindNext())
        exec();
    else
        MsgBox(u"Kontrola pravopisu"_s, u"Kontrola pravopisu je dokončena."_s, DefMsgButton, mbOK, mbxInformation);
}

// Selects the first rejected word that starts at or after fPos and fills the dialog for it;
// returns false with fWord empty when none is left or the editor is gone.
bool T_SpellDialog::FindNext()
{
    fWord.clear();
    if (!fEditor)
        return false;
    QTextDocument* doc = fEditor->document();
    for (QTextBlock b = doc->findBlock(fPos); b.isValid(); b = b.next()) {
        const QString text = b.text();
        for (auto it = SpellChecker::Words().globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // Match offsets count from the start of the block, cursor positions from the start of
            // the document: in a block at 10, a word at offset 4 starts at 14.
            const int start = b.position() + int(m.capturedStart());
            // The search begins with the whole block that holds fPos, so words before it come up
            // again. With fPos 13 in that block, a word at 10 is skipped and the one at 14 is
            // checked.
            if (start < fPos || fChecker.IsCorrect(m.captured()))
                continue;
            QTextCursor c(doc);
            c.setPosition(start);
            c.setPosition(start + int(m.capturedLength()), QTextCursor::KeepAnchor);
            fEditor->setTextCursor(c);
            fEditor->ensureCursorVisible();
            fWord = m.captured();
            findChild<QLabel*>(u"lbSlovo"_s)->setText(fWord);
            fSuggestions->clear();
            fSuggestions->addItems(fChecker.Suggest(fWord));
            // Set after the list was cleared, since clearing can send an empty current text to the
            // field. Without suggestions the word itself is offered for editing.
            fChangeTo->setText(fSuggestions->count() ? fSuggestions->item(0)->text() : fWord);
            return true;
        }
    }
    return false;
}

void T_SpellDialog::Next()
{
    // A skipped word at 14 to 17 moves the start to 17. After a change the cursor stands behind
    // the inserted text, so the replacement is not checked again.
    if (fEditor)
        fPos = fEditor->textCursor().selectionEnd();
    if (FindNext())
        return;
    MsgBox(u"Kontrola pravopisu"_s, u"Kontrola pravopisu je dokončena."_s, DefMsgButton, mbOK, mbxInformation);
    accept();
}

void T_SpellDialog::Change()
{
    if (!fEditor || fWord.isEmpty())
        return;
    // textCursor() returns a copy that still holds the selection made by FindNext, so inserting
    // replaces the word; an empty field deletes it. The copy is then set back for Next to read.
    QTextCursor c = fEditor->textCursor();
    // The replacement keeps the format of the word it replaces.
    c.insertText(fChangeTo->text());
    fEditor->setTextCursor(c);
    Next();
}

} // namespace kx
