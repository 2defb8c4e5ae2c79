/*
 * Recognises page-number labels by their names, works out the text such a label shows on a page,
 * and turns the labels of an output copy into ordinary text. LabelsToText asks its caller for the
 * text of each page field and returns where those texts ended up, so the caller can find them
 * again. The returned positions hold only as long as the document is not changed in front of them.
 */
#include "report/PageField.h"

#include "core/app/Exceptions.h"
#include "core/template/EditInterfaces.h"
#include "core/text/NumberFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace kx {

PageFieldKind PageFieldOf(const QString& labelName)
{
    if (labelName.compare(u"Page"_s, Qt::CaseInsensitive) == 0)
        return PageFieldKind::Page;
    if (labelName.compare(u"PageCount"_s, Qt::CaseInsensitive) == 0)
        return PageFieldKind::PageCount;
    return PageFieldKind::None;
}

PageFieldKind PageFieldOf(const RichLabel& label)
{
    // Section markers are protected; a page field never is.
    return label.protect ? PageFieldKind::None : PageFieldOf(label.name);
}

QString PageFieldText(const RichLabel& label, int page, int pageCount, int offset, bool showNames)
{
    const PageFieldKind kind = PageFieldOf(label);
    if (kind == PageFieldKind::None)
        return QString();
    if (showNames)
        return Format(cVariable, {label.name});
    // The offset moves both kinds alike: with an offset of 2, page 3 of 10 shows 5 and the page
    // count shows 12.
    const int n = (kind == PageFieldKind::Page ? page : pageCount) + offset;
    // The tag is the field's definition, or its lines without the name (after a "»" prefix).
    const qsizetype prefix = label.tag.indexOf(cSeparator);
    const QString tag = prefix < 0 ? label.tag : label.tag.mid(prefix + 1);
    // A tag that holds only the lines after the name gets the label's name put in front, so
    // tDefine gets a name in both cases.
    const QString definition = tag.contains(cNameSeparator) ? tag : label.name + cNameSeparator + tag;
    const QString format = tDefine(definition).OutFormat();
    if (!format.isEmpty()) {
        try {
            return Format(format, {n});
        } catch (const Exception&) {
            // A format for another kind of value: the number alone.
        }
    }
    return IntToStr(n);
}

namespace {

// The object type has to go, or the inserted characters would still count as an inline object
// instead of text; the label's own properties go with it, while font and colour stay.
QTextCharFormat TextFormatOfLabel(QTextCharFormat f)
{
    f.clearProperty(QTextFormat::ObjectType);
    f.clearProperty(QTextFormat::TextVerticalAlignment);
    f.clearProperty(QTextFormat::TextToolTip);
    for (int p : {RichLabelName, RichLabelTag, RichLabelHint, RichLabelProtect, RichLabelText})
        f.clearProperty(p);
    return f;
}

} // namespace

std::vector<PlacedField> LabelsToText(QTextDocument& doc, const FieldTextFunction& fieldText)
{
    struct Found
    {
        int position;
        QTextCharFormat format;
    };
    std::vector<Found> labels;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Neighbouring labels with equal formats share one fragment, and each label is one
            // character: a fragment of length 3 gives three entries.
            if (RichDocument::isLabel(fr.charFormat()))
                for (int i = 0; i < fr.length(); ++i)
                    labels.push_back({fr.position() + i, fr.charFormat()});
        }

    // Replaced from the end, so the positions still to come stay valid; one layout at the end.
    std::vector<PlacedField> fields;
    std::vector<QString> texts(labels.size());
    QTextCursor c(&doc);
    c.beginEditBlock();
    for (size_t i = labels.size(); i-- > 0;) {
        const RichLabel label = RichDocument::labelFrom(labels[i].format);
        const PageFieldKind kind = PageFieldOf(label);
        // The calls to fieldText run from the last label to the first. The position passed is the
        // one before any replacement, and the field's text is still empty.
        texts[i] = kind == PageFieldKind::None ? label.text : fieldText(PlacedField{labels[i].position, label, {}}, label.text);
        c.setPosition(labels[i].position);
        c.setPosition(labels[i].position + 1, QTextCursor::KeepAnchor);
        if (texts[i].isEmpty())
            c.removeSelectedText();
        else
            c.insertText(texts[i], TextFormatOfLabel(labels[i].format));
    }
    c.endEditBlock();

    // Each label was one character, so a text of n characters moves what follows by n - 1. With
    // labels at 4 and 10 showing "abc" and "12", the second text stands at 12; an empty text moves
    // the rest back by one.
    int shift = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        const RichLabel label = RichDocument::labelFrom(labels[i].format);
        const PageFieldKind kind = PageFieldOf(label);
        if (kind != PageFieldKind::None)
            fields.push_back({labels[i].position + shift, label, texts[i]});
        shift += int(texts[i].size()) - 1;
    }
    return fields;
}

} // namespace kx
