#pragma once

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>

#include <memory>

class Hunspell;

namespace kx {

// The Czech spell checker of the rich-text editors: Hunspell with the dictionary found first in
// the program folder, then in the system's folder, and the user's own word list (one word a line).
class SpellChecker
{
public:
    // Loads "cs_CZ" from the folders in order; a user word list that does not exist yet is empty.
    SpellChecker(const QStringList& dictionaryFolders, const QString& userDictionary,
                 const QString& language = QStringLiteral("cs_CZ"));
    ~SpellChecker();

    // The folders searched by the program: the program folder, then /usr/share/hunspell.
    static QStringList DefaultFolders();
    // What counts as a word of a text: letters with marks, inner apostrophes and hyphens, not
    // joined to a digit.
    static const QRegularExpression& Words();

    // Empty when a dictionary is loaded; otherwise why not (in Czech).
    QString Error() const { return fError; }
    bool Ready() const noexcept { return fHunspell != nullptr; }
    // A word is accepted by the dictionary, the user's list or the ignore list. Without a
    // dictionary every word is accepted (nothing is marked).
    bool IsCorrect(const QString& word) const;
    QStringList Suggest(const QString& word) const;
    // Adds the word to the user's list (saved at once, atomically). False when it cannot be saved.
    bool AddToDictionary(const QString& word);
    // Accepts the word for the rest of the run.
    void IgnoreAll(const QString& word);

private:
    std::unique_ptr<Hunspell> fHunspell;
    QString fUserDictionary;
    QStringList fUserWords;
    // Hunspell can refuse a word it was given when a word differing only in case was given too.
    QSet<QString> fUserWordSet;
    QSet<QString> fIgnored;
    QString fError;
};

// Live spell checking of a text document: misspelled words get a red wavy underline.
class SpellHighlighter : public QSyntaxHighlighter
{
public:
    SpellHighlighter(QTextDocument* document, SpellChecker& checker);

protected:
    void highlightBlock(const QString& text) override;

private:
    SpellChecker& fChecker;
};

} // namespace kx
