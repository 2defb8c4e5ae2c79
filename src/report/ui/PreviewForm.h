#pragma once

#include "core/richtext/RichDocument.h"
#include "report/PageEngine.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QProgressBar;
class QSpinBox;
class QStackedWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class QAction;

namespace kx {

struct MailMessage;
class TPageView;

// The reader of RTF files that "Načíst zprávu" uses for "RichText soubor": replaces the document's
// content by the file's, raising kx::Exception for a file it cannot read. The program's own RTF
// reader unless another is set.
using RtfReader = std::function<void(const QByteArray& rtf, RichDocument& doc)>;
void SetRtfReader(RtfReader reader);

// "Náhled": the generated report of a calculation in its page editor, and what is done with it:
// saved as a protocol, as RTF or PDF, mailed, a saved protocol loaded back, pages numbered from
// a chosen start page, the table of contents refreshed, empty lines removed. The calculation
// window docks the editor with its toolbar into its report page.
class T_PreviewForm final : public QWidget
{
    Q_OBJECT

public:
    enum tRunType { rtNone, rtShell, rtEmail };

    // One entry of the export list.
    struct tExportFormat
    {
        QString caption;
        QString extension; // without the dot
    };

    // What the preview asks of its calculation window and of the desktop.
    struct tHooks
    {
        // The calculation document's text as its file holds it (carried by a saved protocol).
        std::function<QByteArray()> documentText;
        // The user's author id; by default the database settings' UserConfig/Serial.
        std::function<int()> serial;
        // A report is under way: the commands do nothing.
        std::function<bool()> refuse;
        // Opens a saved file in its program; by default the desktop's association.
        std::function<void(const QString& fileName)> open;
        // Hands a message to the mail client; by default the platform's mail layer.
        std::function<bool(const MailMessage& message)> mail;
        // The page offset changed (the shared template editor's table of contents follows it).
        std::function<void(int posun)> posunChanged;
        // The docked editor got (the editor) or lost (none) the focus.
        std::function<void(QTextEdit* editor)> editorFocus;
        // Says where a save wrote the report ("Zpráva uložena do souboru ...") and how a print goes.
        std::function<void(const QString& text)> hint;
    };

    explicit T_PreviewForm(QWidget* parent = nullptr, tHooks hooks = {});
    ~T_PreviewForm() override;

    // The export list: "Kalorix protokol", "RichText soubor", then the converters (here the
    // program's own PDF writer).
    static QList<tExportFormat> ExportFormats();

    RichDocument& Editor() noexcept { return fDoc; }
    const RichDocument& Editor() const noexcept { return fDoc; }
    QTextEdit* View() const noexcept { return fView; }
    // The page editor has content: more than one paragraph, or one with text.
    bool JeZadany() const;

    // The base name of the outputs; every output replaces its extension.
    QString ActiveFile() const { return fActiveFile; }
    void SetActiveFile(const QString& fileName);
    // The output of the chosen entry exists.
    bool OutputExists() const noexcept { return fExists; }

    // The chosen entry of the export list, -1 for none.
    int Format() const;
    void SetFormat(int entry);

    // The page-number offset: the start page minus 1.
    int Posun() const noexcept { return fPosun; }
    // A new start page: the offset follows and the table of contents is refreshed.
    void SetStartPage(int page);
    // The pages as every output numbers them.
    PageOptions Options() const;

    // Moves the editor, the toolbar and the progress bar into W; none moves them back.
    void DockTo(QWidget* W);
    bool Docked() const;

    // Saves the report by the chosen entry under iFileName with that entry's extension, then
    // opens or mails the file; false after the error message when the file cannot be written.
    bool SaveAndRum(const QString& iFileName, tRunType aRunType);

    // The toolbar's commands.
    void Save();    // to ActiveFile (asked for when there is none), then opened; says where
    void SaveAs();  // "Uložit zprávu do souboru"
    void Send();    // to ActiveFile, then mailed
    bool Load();    // "Načíst zprávu": the saved protocol (or RTF) back into the editor
    void RefreshContents();
    void RemoveEmptyLines();
    void InsertPageBreak(bool on);
    void Print();
    // The views of the page editor: "Normal" and "Web" edit the text, "Break Pages" shows it as the
    // printer gets its pages (paper, margins, header, footer, page numbers) at a zoom and edits it
    // there too.
    enum tLayout { lyNormal, lyWeb, lyPages };
    void SetLayout(tLayout layout);
    tLayout Layout() const noexcept { return fLayout; }
    // 100 %, the page width and the full page; each shows the pages.
    void ZoomPercent();
    void ZoomPageWidth();
    void ZoomFullPage();
    // The paper and margins of the report ("Vzhled stránky").
    bool PageSetup();
    // Finds the text from the caret on (backward: before it); false after the message when it is
    // not there.
    bool Find(const QString& text, bool backward = false);
    // "Najít...": asks for the text, offering the selection up to its first line break.
    void OpenFind();
    // Browsing by the vertical menu ("Up", "Select", "Down"): the kind of item the arrows jump to,
    // pages while none is chosen. Notes exist only in kinds the report's documents never hold.
    enum tBrowse { brNone = -1, brPages, brTables, brPictures, brHeadlines, brHyperlinks, brFind, brFootnote, brEndnote };
    tBrowse BrowseKind() const noexcept { return fBrowse; }
    // A button of the search tool window: the kind is chosen; "Find" opens the find dialog, any
    // other jumps to the next item of the kind at once.
    void ChooseBrowse(tBrowse kind);
    // "Up" and "Down": to the previous or next item of the kind; false (with a beep) when none.
    bool BrowseNext(bool down);
    // "Select": the search tool window beside the vertical menu.
    void ShowBrowseTool();
    QWidget* BrowseTool() const noexcept { return fBrowseTool; }
    // "Uložit styl": the editor's style sheet as the section "Styles" of "EditorStyle.ini" in the
    // program folder (fileName to write elsewhere); false after the message when it cannot be written.
    bool SaveStyle(const QString& fileName = QString());
    TPageView* PageView() const noexcept { return fPageView; }

    QComboBox* FormatList() const noexcept { return fFormats; }
    QSpinBox* StartPage() const noexcept { return fStartPage; }
    QProgressBar* Progress() const noexcept { return fProgress; }
    QAction* Command(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString PrintTitle() const;
    QString OutputName(const QString& fileName, int entry) const;
    void UpdateExists();
    void UpdateCommands();
    bool Refuse() const { return fHooks.refuse && fHooks.refuse(); }
    bool Write(const QString& file, int entry);
    void BuildBrowse(QWidget* parent);
    // The caret at a position of the body, shown in the view of the layout.
    void PutCaret(int position);

    tHooks fHooks;
    RichDocument fDoc;
    QString fActiveFile;
    bool fExists = false;
    int fPosun = 0;

    QPointer<QWidget> fPanel;
    QToolBar* fBar;
    QTextEdit* fView;
    TPageView* fPageView;
    const QObject* fPages; // its widget of pages, only compared (it may be going)
    QStackedWidget* fViews;
    tLayout fLayout = lyNormal;
    QComboBox* fFormats;
    QSpinBox* fStartPage;
    QProgressBar* fProgress;
    QToolBar* fBrowseBar = nullptr;
    QWidget* fBrowseTool = nullptr;
    tBrowse fBrowse = brNone;
    QString fFindText;
};

} // namespace kx
