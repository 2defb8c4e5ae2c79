/*
 * Finds the wiki page for a help keyword. HelpPageUrl looks the keyword up in the table, falls
 * back to the cleaned caption and then to the keyword itself, and encodes the title into the
 * query. The carried table is read from the program's resources on first use and kept from then
 * on.
 */
#include "shell/HelpSubst.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

// Outside the namespace: the resource's initialiser is a global function.
static void InitHelpResource()
{
    Q_INIT_RESOURCE(help);
}

namespace kx {

const HelpSubst& HelpSubst::Carried()
{
    static const HelpSubst table = [] {
        // The resource has to be registered before the open below, as one linked in from a static
        // library may not register itself.
        InitHelpResource();
        QFile f(u":/kx/help/SUBSTHELP"_s);
        // If the resource cannot be opened the table is empty, and titles come from captions or
        // keywords.
        return f.open(QIODevice::ReadOnly) ? FromText(QString::fromUtf8(f.readAll())) : HelpSubst();
    }();
    return table;
}

HelpSubst HelpSubst::FromText(const QString& text)
{
    HelpSubst table;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf(u'=');
        // A line starting with "=" has no name and is skipped as well. The first "=" separates, so
        // "a=b=c" maps "a" to "b=c"; a repeated name keeps its last value.
        if (eq <= 0)
            continue;
        table.fValues.insert(line.left(eq).toString().toCaseFolded(), line.mid(eq + 1).toString());
    }
    return table;
}

QString HelpSubst::Value(const QString& name) const
{
    return fValues.value(name.toCaseFolded());
}

QString CleanCaption(const QString& caption)
{
    static const QRegularExpression quoted(u"\"[^\"]*\""_s);
    static const QRegularExpression bracketed(u"\\([^)]*\\)"_s);
    QString s = caption;
    s.remove(quoted);
    s.remove(bracketed);
    // Removing a part from the middle leaves the spaces on both sides of it: `Okno "A" typ` would
    // otherwise keep two.
    s.replace(u"  "_s, u" "_s);
    return s.trimmed();
}

QUrl HelpPageUrl(const QString& wikiAddress, const QString& keyword, const QString& caption, const HelpSubst& table)
{
    QUrl base(wikiAddress);
    if (keyword.isEmpty())
        return base;
    QString title = table.Value(keyword);
    if (title.isNull())
        title = caption.isEmpty() ? keyword : CleanCaption(caption);
    title.replace(u' ', u'_');
    // Resolving replaces whatever follows the last "/" of the address: "/wiki/" leads to
    // "/wiki/index.php", but "/wiki" to "/index.php".
    QUrl page = base.resolved(QUrl(u"index.php"_s));
    QUrlQuery query;
    // Encoded beforehand so that "&" or "=" in a title stays part of the title instead of
    // splitting the query.
    query.addQueryItem(u"title"_s, QString::fromLatin1(QUrl::toPercentEncoding(title)));
    page.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return page;
}

} // namespace kx
