#pragma once

#include <QDialog>
#include <QPointer>
#include <QTextEdit>

#include <functional>

class QLineEdit;
class QListWidget;

namespace kx {

class SpellChecker;

// The spell check of one editor from the start of its text: each word the dictionary does not
// know is selected in the editor and offered to be changed, skipped, ignored everywhere or added
// to the user's words.
class T_SpellDialog : public QDialog
{
    Q_OBJECT

public:
    // listsChanged runs after a word was ignored everywhere or added, so that live checking
    // stops marking it.
    T_SpellDialog(QTextEdit* editor, SpellChecker& checker, std::function<void()> listsChanged,
                  QWidget* parent = nullptr);

    // Runs the check; says so when no (further) word is wrong.
    void Run();
    // The word found last ("" when none).
    QString Word() const { return fWord; }

private:
    bool FindNext();
    void Next();
    void Change();

    QPointer<QTextEdit> fEditor;
    SpellChecker& fChecker;
    std::function<void()> fListsChanged;
    QLineEdit* fChangeTo;
    QListWidget* fSuggestions;
    QString fWord;
    int fPos = 0;
};

} // namespace kx
