#pragma once

#include "core/richtext/ProtocolWindow.h"
#include "core/richtext/RichDocument.h"
#include "workspace/report/Protokol.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTextEdit;

namespace kx {

class T_MainVyp;
class tTisk;

// The page "Výpočet" of a calculation window: the markup protocol of all compartments or of the
// current one in the results editor, its print options, and its outputs (clipboard, printer,
// print preview, RTF file, RTF opened in an editor). While a protocol is written the window
// neither closes nor runs commands; the work goes on with the window painted and the status
// line showing the progress.
class TVysledkyPage final : public QWidget, public IProtocolWindow, public IProtokolOkno
{
    Q_OBJECT

public:
    explicit TVysledkyPage(T_MainVyp& window);
    ~TVysledkyPage() override;

    // A protocol is being written.
    bool Busy() const noexcept { return fBusy; }
    // Says so and returns true while a protocol is being written (commands refuse then).
    bool Refuse() const;

    // Any report run of the window (markup protocol or template) under the guard: the worker
    // stopped, the window neither closing nor running commands meanwhile; with show the results
    // page follows. False when another run is under way (nothing runs then).
    bool Generuj(const std::function<void()>& body, bool show);

    void PrintObjekt(bool GoToOut);
    void PrintUsek(int iPrintOption);
    // The caption above the results: what they show.
    void SetNadpis(const QString& text);
    // The option commands: a bit set or cleared, the document marked changed, printed again.
    void SetOption(int bit, bool checked);
    int PrintOption();

    // The outputs of the results editor.
    void CopyToClipboard();
    void Print();
    void Preview();
    // False after the message when the file cannot be written.
    bool SaveRtf(const QString& fileName);
    bool SavePdf(const QString& fileName);
    void SaveAndOpenRtf();

    // "Tisknout úsek": the commands that print the current compartment.
    QMenu* TiskUsekuMenu() const noexcept { return fTiskUseku; }
    QTextEdit* View() const noexcept { return fView; }
    // The standard codes of the last protocol of all compartments.
    QList<int> NormyProTisk() const;

    // --- IProtocolWindow ---
    RichDocument& ProtocolEditor() override { return fRve; }
    void ShowHint(const QString& hint) override;

    // --- IProtokolOkno ---
    tUseky& Useky() override;
    void Hint(const QString& text) override { ShowHint(text); }
    void Status(const QString& text) override;
    bool ProcessMessages() override;
    void AktVypocet() override;
    void PrintTabSPB(int family, const std::set<int>& levels, tTisk& prn) override;
    QString VerzeNormy(int code) override;

private:
    tProtokol& Protokol();
    void UpdateOptions();

    T_MainVyp& fW;
    RichDocument fRve;
    std::unique_ptr<tTisk> fPrn;
    std::unique_ptr<tProtokol> fProtokol;
    bool fBusy = false;
    QLabel* fNadpis;
    QTextEdit* fView;
    QMenu* fTiskUseku;
    QMenu* fMoznosti;
    QList<std::pair<QAction*, int>> fOptions;
};

} // namespace kx
