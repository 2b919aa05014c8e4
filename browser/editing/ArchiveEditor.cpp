#include "ArchiveEditor.h"

#include <QUndoCommand>

#include "VaultpryDoc.h"
#include "framework/Message.h"

namespace {

// The last `steps` steps of the document's changes. It is pushed once the
// document made them, so its first redo (QUndoStack::push) does nothing.
class ChangeCommand : public QUndoCommand {
public:
    ChangeCommand(CVaultpryDoc& document, const QString& text, std::size_t steps)
        : QUndoCommand(text), m_document(document), m_steps(steps)
    {}

    void undo() override
    {
        for (std::size_t i = 0; i < m_steps; ++i)
            m_document.UndoChange();
    }
    void redo() override
    {
        if (m_made) {
            for (std::size_t i = 0; i < m_steps; ++i)
                m_document.RedoChange();
        }
        m_made = true;
    }

private:
    CVaultpryDoc& m_document;
    std::size_t m_steps;
    bool m_made = false;
};

// Said when a change comes while the change set is being saved: a drop, a
// file put back, a name edited in place.
bool RefusedWhileSaving(bool locked)
{
    if (locked)
        AfxMessageBox("The changes are being saved: wait until the save has ended.", MessageIcon::Exclamation);
    return locked;
}

}  // namespace

ArchiveEditor::ArchiveEditor(CVaultpryDoc& document, QObject* parent)
    : QObject(parent), m_document(document), m_subscription(&document, this)
{}

ArchiveEditor::~ArchiveEditor()
{
    // The stack's commands go with it, quietly: those who listened may be gone.
    m_stack.blockSignals(true);
}

bool ArchiveEditor::Make(const ArchiveChange& change, const QString& undoText)
{
    if (RefusedWhileSaving(m_locked))
        return false;
    std::string error;
    if (!m_document.ApplyChange(change, error)) {
        AfxMessageBox(error, MessageIcon::Exclamation);
        return false;
    }
    m_stack.push(new ChangeCommand(m_document, undoText, 1));
    return true;
}

bool ArchiveEditor::MakeAll(const std::vector<ArchiveChange>& changes, const QString& undoText)
{
    if (RefusedWhileSaving(m_locked))
        return false;
    std::string error;
    std::size_t made = 0;
    for (; made < changes.size(); ++made) {
        if (!m_document.ApplyChange(changes[made], error))
            break;
    }
    if (made == changes.size()) {
        if (made > 0)
            m_stack.push(new ChangeCommand(m_document, undoText, made));
        return true;
    }
    for (std::size_t i = 0; i < made; ++i)
        m_document.UndoChange();
    if (made > 0) {
        // The first change dropped the document's steps undone before, so
        // the stack drops their commands too: an obsolete command pushed
        // takes them away and is not kept.
        auto* nothing = new QUndoCommand;
        nothing->setObsolete(true);
        m_stack.push(nothing);
    }
    AfxMessageBox(error, MessageIcon::Exclamation);
    return false;
}

bool ArchiveEditor::AddToFolder(const std::string& folderPath, const std::vector<std::string>& sources)
{
    ArchiveChange change;
    change.kind = ArchiveChange::Kind::Add;
    change.path = folderPath;
    change.sources = sources;
    // Sources are paths on disk: their last component, / or \ alike.
    const QString text = sources.size() == 1 ? QStringLiteral("Add ") + QString::fromStdString(LastName(sources[0]))
                                             : QStringLiteral("Add %1 items").arg(sources.size());
    return Make(change, text);
}

bool ArchiveEditor::ReplaceFile(const std::string& filePath, const std::string& source)
{
    ArchiveChange change;
    change.kind = ArchiveChange::Kind::Replace;
    change.path = filePath;
    change.sources = {source};
    return Make(change, QStringLiteral("Replace ") + QString::fromStdString(LastName(filePath)));
}

void ArchiveEditor::ArchiveReplaced(CArchiveFile*)
{
    m_stack.clear();
}

void ArchiveEditor::ArchiveShown()
{
    emit ChangesShown();
}

void ArchiveEditor::ChangesMade()
{
    // Every change discarded: nothing is left to undo or redo.
    if (!m_document.GetChanges())
        m_stack.clear();
    emit ChangesShown();
}

std::string ArchiveEditor::LastName(const std::string& path)
{
    std::string trimmed = path;
    while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/'))
        trimmed.pop_back();
    const std::size_t at = trimmed.find_last_of("\\/");
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}
