// The spell checker's user word list (one word a line, UTF-8, edited by hand as well) read over a
// small UTF-8 dictionary. Nothing crashes; every word of the list that the checker itself could
// have added is accepted, and a word added now is saved with all the others, so that a checker
// started on the file again accepts them all.
#include "support/Check.h"
#include "support/GuiApplication.h"

#include "shell/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using kx::fuzz::Check;

void Write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    Check(f.open(QIODevice::WriteOnly), "cannot write a file of the run");
    f.write(bytes);
}

// The words of the list that the checker's own Add could have written: one word as it finds them.
QStringList OwnWords(const QByteArray& list)
{
    QStringList words;
    for (const QString& line : QString::fromUtf8(list).split(u'\n')) {
        const QString w = line.trimmed();
        const QRegularExpressionMatch m = kx::SpellChecker::Words().match(w);
        if (m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == w.size() && w.size() <= 40)
            words << w;
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16 * 1024)
        return 0;
    kx::fuzz::ensureGuiApplication();
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString f = dir.filePath(QStringLiteral("slovnik"));
        QDir().mkpath(f);
        Write(f + QStringLiteral("/cs_CZ.aff"), "SET UTF-8\nTRY aeiouáéíóúůyýrsčřžšnltkdm\n");
        Write(f + QStringLiteral("/cs_CZ.dic"), "3\npožár\núsek\nmístnost\n");
        return f;
    }();
    const QByteArray list(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString userFile = dir.filePath(QStringLiteral("uzivatel.dic"));
    Write(userFile, list);
    const QStringList own = OwnWords(list);
    {
        kx::SpellChecker checker({folder}, userFile);
        Check(checker.Ready(), "the dictionary did not load");
        for (const QString& w : own)
            Check(checker.IsCorrect(w), "a word of the user's list is marked wrong");
        checker.Suggest(QStringLiteral("pozar"));
        if (!checker.AddToDictionary(QStringLiteral("odvětrání")))
            return 0;
    }
    kx::SpellChecker again({folder}, userFile);
    Check(again.IsCorrect(QStringLiteral("odvětrání")), "an added word was not saved");
    for (const QString& w : own)
        Check(again.IsCorrect(w), "adding a word lost a word of the user's list");
    return 0;
}
