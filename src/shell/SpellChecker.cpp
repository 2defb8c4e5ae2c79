/*
 * Checks words against a Hunspell dictionary, a user word list and a list of ignored words, and
 * underlines the rejected ones in a document. The constructor loads the dictionary and the user's
 * words, which stay in memory and are written back whole when one is added. The highlighter splits
 * each text block with the shared word pattern and asks the checker about each match, so it holds
 * a reference to a checker that must outlive it.
 */
#include "shell/SpellChecker.h"

#include "core/app/AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCharFormat>

#include <hunspell/hunspell.hxx>

using namespace Qt::Literals::StringLiterals;

namespace kx {

SpellChecker::SpellChecker(const QStringList& dictionaryFolders, const QString& userDictionary, const QString& language)
    : fUserDictionary(userDictionary)
{
    for (const QString& folder : dictionaryFolders) {
        const QString aff = QDir(folder).filePath(language + u".aff"_s);
        const QString dic = QDir(folder).filePath(language + u".dic"_s);
        // Both files must be in the same folder; a half-installed pair is passed over and the next
        // folder is tried.
        if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic))
            continue;
        auto h = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
        // The words go to Hunspell as UTF-8; a dictionary in another code is of no use.
        if (QString::fromStdString(h->get_dict_encoding()).compare(u"UTF-8"_s, Qt::CaseInsensitive) != 0) {
            fError = u"Slovník %1 není v kódování UTF-8."_s.arg(QDir::toNativeSeparators(dic));
            continue;
        }
        fHunspell = std::move(h);
        // Removes the message an unsuitable dictionary in an earlier folder left behind.
        fError.clear();
        break;
    }
    if (!fHunspell && fError.isEmpty())
        fError = u"Slovník %1 pro kontrolu pravopisu nebyl nalezen."_s.arg(language);
    QFile f(userDictionary);
    if (f.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QString w = line.trimmed();
            if (!w.isEmpty()) {
                fUserWords << w;
                fUserWordSet.insert(w);
                if (fHunspell)
                    fHunspell->add(w.toStdString());
            }
        }
    }
}

SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::DefaultFolders()
{
    return {AppDataPath(), u"/usr/share/hunspell"_s};
}

// The possessive "*+" gives no letters back: in "abc1" the match fails at the digit, where a plain
// "*" would settle for "ab".
const QRegularExpression& SpellChecker::Words()
{
    // Codes such as "N1.01" or "R2" are no words.
    static const QRegularExpression word(u"(?<![\\p{L}\\p{M}\\p{N}])\\p{L}[\\p{L}\\p{M}'’-]*+(?!\\p{N})"_s);
    return word;
}

bool SpellChecker::IsCorrect(const QString& word) const
{
    // The own lists are asked first and compare exactly, case included.
    if (!fHunspell || word.isEmpty() || fIgnored.contains(word) || fUserWordSet.contains(word))
        return true;
    return fHunspell->spell(word.toStdString());
}

QStringList SpellChecker::Suggest(const QString& word) const
{
    QStringList out;
    if (fHunspell)
        for (const std::string& s : fHunspell->suggest(word.toStdString()))
            out << QString::fromStdString(s);
    return out;
}

bool SpellChecker::AddToDictionary(const QString& word)
{
    const QString w = word.trimmed();
    // A line break inside would come back as two words at the next load.
    if (w.isEmpty() || w.contains(u'\n'))
        return false;
    if (fHunspell)
        fHunspell->add(w.toStdString());
    // The word counts as correct from here on even when saving fails; false then only means that
    // it was not stored.
    if (!fUserWordSet.contains(w)) {
        fUserWords << w;
        fUserWordSet.insert(w);
    }
    QDir().mkpath(QFileInfo(fUserDictionary).absolutePath());
    QSaveFile f(fUserDictionary);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The result of the write needs no check of its own, because commit fails after a write error
    // and leaves the old list in place.
    f.write((fUserWords.join(u'\n') + u'\n').toUtf8());
    return f.commit();
}

void SpellChecker::IgnoreAll(const QString& word)
{
    fIgnored.insert(word);
}

SpellHighlighter::SpellHighlighter(QTextDocument* document, SpellChecker& checker)
    : QSyntaxHighlighter(document), fChecker(checker)
{
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat wrong;
    wrong.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wrong.setUnderlineColor(Qt::red);
    for (auto it = SpellChecker::Words().globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (!fChecker.IsCorrect(m.captured()))
            setFormat(int(m.capturedStart()), int(m.capturedLength()), wrong);
    }
}

} // namespace kx
