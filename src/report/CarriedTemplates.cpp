#include "report/CarriedTemplates.h"

#include "core/richtext/RichDocument.h"
#include "report/TemplateText.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

// The resources live in a static library; this keeps them linked in.
static void initTemplateResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(templates);
        return true;
    }();
    (void)registered;
}

namespace kx {

QList<CarriedTemplate> CarriedTemplates()
{
    initTemplateResources();
    QList<CarriedTemplate> out;
    for (const QString& name : {u"_Main.kxt"_s, u"_BasicTemplate.kxt"_s, u"Kalorix Office.kxt"_s, u"Kalorix Office.kxi"_s}) {
        QFile f(u":/templates/"_s + name + u".txt"_s);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        RichDocument doc;
        ReadTemplateText(QString::fromUtf8(f.readAll()), doc);
        out.append({name, doc.save()});
    }
    return out;
}

} // namespace kx
