#include "shell/ui/CalcWindow.h"

#include "core/app/Exceptions.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Shows which document was asked for and that it cannot be edited yet.
class PendingCalcWindow final : public CalcWindow
{
public:
    PendingCalcWindow(const QString& fileName, const QString& startFrom) : fFileName(fileName)
    {
        setObjectName(u"PendingCalcWindow"_s);
        auto* text = new QLabel(this);
        text->setObjectName(u"lbInfo"_s);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        const QFileInfo fi(fileName);
        // An existing file is shown with its size, a new one with the name of the file it would
        // start from.
        QString line = fi.exists() ? u"Dokument %1 (%2 B)"_s.arg(fi.fileName()).arg(fi.size())
                                   : u"Nový dokument %1 z %2"_s.arg(fi.fileName(), QFileInfo(startFrom).fileName());
        text->setText(line + u"\n\n"_s + QString(NoCalcWindowText) + u" – dokument nelze upravit ani uložit."_s);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text);
        setWindowTitle(fi.fileName());
    }
    QString FileName() const override { return fFileName; }
    bool Modified() const override { return false; }
    // Throws in both modes, so a caller cannot take the document for saved.
    void Save(bool) override
    {
        throw Exception(QString(NoCalcWindowText) + u": dokument "_s + QFileInfo(fFileName).fileName() +
                        u" nelze uložit."_s);
    }

private:
    QString fFileName;
};

// The function-local static is created on first use, so a factory can be registered even during
// static initialisation.
CalcWindowFactory& Factory()
{
    static CalcWindowFactory factory;
    return factory;
}

} // namespace

void SetCalcWindowFactory(CalcWindowFactory factory)
{
    Factory() = std::move(factory);
}

CalcWindow* MakeCalcWindow(const QString& fileName, const QString& startFrom)
{
    if (Factory())
        return Factory()(fileName, startFrom);
    return new PendingCalcWindow(fileName, startFrom);
}

} // namespace kx
