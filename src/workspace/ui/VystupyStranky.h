#pragma once

#include "core/richtext/RichDocument.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QTextEdit;
class QToolButton;

namespace kx {

// What a generated document of a calculation window gives its outputs. A results editor is
// printed with the margins of the settings and the print header, and saved as RTF on an A4
// portrait page; the complete report keeps its own pages, header and footer.
enum class tDruhVystupu { Vysledky, Zprava };

// The copy of doc that the printer, PDF (rtf false) or RTF (rtf true) gets.
void KopieVystupu(RichDocument& out, const RichDocument& doc, tDruhVystupu druh, bool rtf);
// The selection of the view, or everything without one, onto the clipboard.
void VystupDoSchranky(const RichDocument& doc, const QTextEdit* view);
// Through the print dialog; an empty document beeps. Errors are shown.
void VystupNaTiskarnu(QWidget* parent, const RichDocument& doc, tDruhVystupu druh, const QString& fileName);
void VystupNahled(QWidget* parent, const RichDocument& doc, tDruhVystupu druh, const QString& fileName);
// False after the message when the file cannot be written.
bool VystupRtf(const RichDocument& doc, tDruhVystupu druh, const QString& target);
bool VystupPdf(const RichDocument& doc, tDruhVystupu druh, const QString& target, const QString& title);
// RTF into the report folder under the calculation's name, then opened in the desktop's editor.
void VystupDoEditoru(const RichDocument& doc, tDruhVystupu druh, const QString& fileName);

// The save dialog of an output, opened with the calculation's name; empty when cancelled.
QString VyberSouboru(QWidget* parent, const QString& filter, const QString& suffix, const QString& fileName);
QToolButton* VystupTlacitko(QWidget* parent, const QString& name, const QString& text, const QString& hint = {});

// A page of a calculation window showing one generated document, with its output commands:
// clipboard, printer, print preview, RTF file, RTF in an editor and PDF file. Every command asks
// refuse first (a report under way: nothing happens).
class TVystupovaStranka : public QWidget
{
    Q_OBJECT

public:
    TVystupovaStranka(const QString& name, const QString& viewName, tDruhVystupu druh,
                      std::function<QString()> fileName, std::function<bool()> refuse, QWidget* parent = nullptr);
    ~TVystupovaStranka() override;

    RichDocument& Editor() noexcept { return fDoc; }
    QTextEdit* View() const noexcept { return fView; }
    // The toolbar row; the page's own buttons go before the outputs.
    QHBoxLayout* Bar() const noexcept { return fBar; }
    // The editor has content.
    bool JeZadany() const;

    void CopyToClipboard();
    void Print();
    void Preview();
    bool SaveRtf(const QString& target);
    bool SavePdf(const QString& target);
    void SaveAndOpenRtf();

private:
    bool Refuse() const { return fRefuse && fRefuse(); }

    RichDocument fDoc;
    tDruhVystupu fDruh;
    std::function<QString()> fFileName;
    std::function<bool()> fRefuse;
    QHBoxLayout* fBar;
    QTextEdit* fView;
};

} // namespace kx
