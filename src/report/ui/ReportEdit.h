#pragma once

#include "core/richtext/RichDocument.h"
#include "core/table/MemTable.h"
#include "report/ChapterTree.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

// The chapter texts of one calculation (page "Texty pro PBŘ"): the user-text chapters of the
// report structure that the template carries, as a tree filtered by the project attributes, and
// an editor for the text of the chapter in focus. The texts stay with the host: they are read and
// written through its two procedures, as hexadecimal text of the editor's native bytes.
class TReportEdit final : public QWidget
{
    Q_OBJECT

public:
    // The text of a chapter (edit name, per building); empty when it has none.
    using ReadProc = std::function<QString(const QString& name, bool perBuilding)>;
    using WriteProc = std::function<void(const QString& name, bool perBuilding, const QString& text)>;
    using EmptyProc = std::function<void(const QString& name, bool perBuilding)>;

    TReportEdit(ReadProc read, WriteProc write, QWidget* parent = nullptr);
    ~TReportEdit() override;

    // The panel filling parent, with the template's structure loaded.
    static TReportEdit* CreateAsSubform(QWidget* AParent, const QString& ATemplate, ReadProc AReadData,
                                        WriteProc AWriteData);

    // Loads (again) the structure of a template file; the open chapter's text is handed over first.
    void InitEditor(const QString& iTemplate);
    QString TemplateName() const { return fTemplate; }
    // The attribute values (item indexes of "StupenDokumentace", "RozsahVystupu", "TypVypoctu",
    // "TypObjektuStavby") that select the chapters shown.
    void UpdateEditor(int aStupenDokumentace, int aTypVystupu, int aTypStavby, int aTypObjektu);
    // Shows a chapter (node index; -1 the focused one) / hands a changed text to the host.
    void LoadEditor(int iNode = -1);
    void SaveEditor();
    // Practice texts in every user-text chapter of the scope (per building or for the project).
    void FillDemoTexts(bool aStavebniObjekt);
    // The procedure for every user-text chapter of the tree.
    void SaveEmptyData(const EmptyProc& aWriteProc);
    QString NameReader(const QString& iName) const { return fChapters.NameReader(iName); }

    // The edit name of the chapter shown, empty when it has no user text.
    QString ActiveEditor() const { return fEditorName; }
    // The name under which the main window knows the chapter editor.
    QString EditorName() const { return QStringLiteral("T_MainVyp.") + fEditorName; }
    // The GUID of the focused chapter; setting it focuses that chapter.
    QString LastEditor() const;
    void SetLastEditor(const QString& guid);
    QString Budova() const { return fBudova; }
    void SetBudova(const QString& budova) { fBudova = budova; }
    // The host's style set: chapters without a text of their own start in it, the text shown
    // takes its looks (an empty set: the plain styles, texts keeping their own).
    void SetStyles(const RichStyleTable& styles);

    // None while the panel is destroyed.
    QTextEdit* RVEditor() const noexcept { return fEditor; }
    RichDocument& Document() noexcept { return fDoc; }
    QTreeWidget* Tree() const noexcept { return fTree; }
    QLabel* Heading() const noexcept { return fHeading; }
    const ChapterTree& Chapters() const noexcept { return fChapters; }
    // The tree item of a node.
    QTreeWidgetItem* Item(int node) const;
    int EditNode() const noexcept { return fEditNode; }
    // The text changed since it was shown (RVChange).
    bool RVChange() const noexcept { return fChanged; }
    void SetRVChange(bool changed) noexcept { fChanged = changed; }

    // A user-text chapter's text became the editor's one (the main window binds its toolbars).
    std::function<void(QTextEdit*)> OnActivate;

signals:
    // The user changed the chapter text.
    void TextChanged();

private:
    void FillTree();
    void EmptyEditor();
    void TakeHostStyles();
    int NodeOf(const QTreeWidgetItem* item) const;

    ReadProc fRead;
    WriteProc fWrite;
    QString fTemplate;
    MemTable fTable;
    ChapterTree fChapters;
    QList<QTreeWidgetItem*> fItems;
    QString fEditorName;
    bool fPerBuilding = false;
    QString fBudova;
    int fEditNode = -1;
    bool fChanged = false;
    bool fLoading = false;
    RichStyleTable fStyles;
    bool fHostStyles = false;
    RichDocument fDoc;
    QTreeWidget* fTree;
    QLabel* fHeading;
    QTextEdit* fEditor;
};

} // namespace kx
