#pragma once

#include "database/DatabaseFixture.h"

#include "core/richtext/RichDocument.h"
#include "workspace/TextStore.h"

#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace kx::test {

// A rich-text fragment holding the text, and the plain text of one.
inline QByteArray Fragment(const QString& text)
{
    RichDocument doc;
    QTextCursor c(doc.document());
    doc.insertText(c, text, 0);
    c.select(QTextCursor::Document);
    return doc.saveFragment(c);
}

inline QString Plain(const QByteArray& fragment)
{
    RichDocument doc;
    QTextCursor c(doc.document());
    doc.insertFragment(c, fragment);
    return doc.document()->toPlainText();
}

// A new database and the text store over it.
class TextStoreFixture : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        OpenNew();
        store = std::make_unique<tSkladTextu>(*dm);
    }
    void TearDown() override
    {
        store.reset();
        DatabaseFixture::TearDown();
    }

    std::unique_ptr<tSkladTextu> store;
};

} // namespace kx::test
