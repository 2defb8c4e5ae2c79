#pragma once

// Reading PDF files back with poppler's tools, as a reader of the file would see it.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kx::test {

// The text of every page (pdftotext separates pages by form feeds); empty when it fails.
inline QStringList PdfPageTexts(const QString& fileName)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page count that pdfinfo reads from the file; -1 when it fails.
inline int PdfPageCount(const QString& fileName)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {fileName});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A word of a PDF page with its edges in points (from the top of the page).
struct PdfWord
{
    QString text;
    double left, top, right, bottom;
};

// The words of one page (the first by default) as pdftotext finds them; empty when it fails.
inline QList<PdfWord> PdfWords(const QString& fileName, int page = 1)
{
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, fileName, QStringLiteral("-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())))
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    return words;
}

// The status texts of a print of the given number of pages, in their order: laid out, then sent.
inline QStringList PrintHints(int pages)
{
    QStringList hints{QStringLiteral("Připravuji tisk...")};
    for (int p = 1; p <= pages; ++p)
        hints << QStringLiteral("Připravuji str. %1").arg(p);
    hints << QStringLiteral("Připraveno pro tisk.") << QStringLiteral("Začínám tisk...");
    for (int p = 1; p <= pages; ++p)
        hints << QStringLiteral("Tisknu str. %1").arg(p);
    hints << QStringLiteral("Vytištěno.");
    return hints;
}

} // namespace kx::test
