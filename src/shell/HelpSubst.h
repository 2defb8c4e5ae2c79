#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

namespace kx {

// The help keyword table: control, page or dialog names to the titles of their help pages.
class HelpSubst
{
public:
    // The table the program carries.
    static const HelpSubst& Carried();
    // "name=value" lines; empty lines and lines without "=" are ignored.
    static HelpSubst FromText(const QString& text);

    // The title of a name (without regard to case); null when the name is not listed.
    QString Value(const QString& name) const;

private:
    QMap<QString, QString> fValues;  // by case-folded name
};

// A dialog caption as a page title: parts in double quotes and in parentheses go (with their
// marks), double spaces become single (one pass), the rest is trimmed.
QString CleanCaption(const QString& caption);

// The help page of a keyword and caption under the wiki's address: the start page without a
// keyword; otherwise "index.php?title=" with the table's title, the cleaned caption or the
// keyword, spaces turned into "_".
QUrl HelpPageUrl(const QString& wikiAddress, const QString& keyword, const QString& caption,
                 const HelpSubst& table = HelpSubst::Carried());

// The settings of the help and error-report addresses (section Program) and their defaults.
inline const QString HelpAddressKey = QStringLiteral("HelpAddress");
inline const QString DefaultHelpAddress = QStringLiteral("https://napoveda.kestrom.cz/");
inline const QString ReportAddressKey = QStringLiteral("ReportAddress");
inline const QString DefaultReportAddress = QStringLiteral("https://www.kestrom.cz/pripominky");

} // namespace kx
