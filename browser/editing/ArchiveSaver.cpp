#include "ArchiveSaver.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <QFile>
#include <QTimer>

#include "ArchiveSource.h"
#include "LoadDamageText.h"
#include "SaveAsPrompt.h"
#include "SizeText.h"
#include "TextEncoding.h"
#include "VaultpryDoc.h"
#include "framework/Message.h"
#include "framework/WinApp.h"

namespace fs = std::filesystem;

namespace {

// The absolute, clean form of a native path, as the document keeps its own.
fs::path CleanPath(const std::string& nativePath)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(nativePath, error);
    return (error ? fs::path(nativePath) : absolute).lexically_normal();
}

std::string Shown(const QString& path)
{
    return NativeToUtf8(QFile::encodeName(path).toStdString());
}

// The path the Save As dialog starts at: beside the open archive, its name
// with "-new" before the extension.
QString ProposedPath(const std::string& archivePath)
{
    if (archivePath.empty())
        return QString();
    const fs::path path(archivePath);
    const fs::path proposal = path.parent_path() / (path.stem().string() + "-new" + path.extension().string());
    return QFile::decodeName(QByteArray::fromStdString(proposal.string()));
}

}  // namespace

ArchiveSaver::ArchiveSaver(CVaultpryDoc& document, QWidget* window)
    : QObject(window), m_document(document), m_window(window), m_runner(window), m_subscription(&document, this)
{
    connect(&m_runner, &ArchiveSaveRunner::RunningChanged, this, &ArchiveSaver::CanSaveAsChanged);
}

bool ArchiveSaver::CanSaveAs() const
{
    return !m_runner.IsRunning() && m_document.HasChanges() && m_document.m_pArchive;
}

std::string ArchiveSaver::UnsavedChangesText(const std::string& archivePath)
{
    const std::string name = NativeToUtf8(fs::path(archivePath).filename().string());
    return "Save changes to " + (name.empty() ? std::string("the archive") : name) + " as a new archive?";
}

bool ArchiveSaver::MayDropChanges(std::function<void()> resume)
{
    if (m_opening)
        return true;
    if (m_runner.IsRunning())
        return false;
    if (!m_document.HasChanges())
        return true;
    enum { kSaveAs, kDiscard, kCancel };
    switch (AfxChoice(UnsavedChangesText(m_document.GetPathName()), {"&Save As...", "&Discard", "Cancel"}, kCancel)) {
    case kSaveAs:
        SaveAs([this, resume](bool saved) {
            // Later, so that whatever it does runs outside the save's end.
            if (saved && resume)
                QTimer::singleShot(0, this, resume);
        });
        return false;
    case kDiscard:
        m_document.DiscardChanges();
        return true;
    default:
        return false;
    }
}

bool ArchiveSaver::ConfirmPartialArchive()
{
    const LoadReport& report = m_document.m_pArchive->GetLoadReport();
    if (report.ReadWhole())
        return true;
    std::string reason;
    for (const std::string& line : LoadDamageLines(report))
        reason += (reason.empty() ? "" : "; ") + line;
    const std::string text = NativeToUtf8(m_document.GetPathName()) + " was not read whole" +
                             (reason.empty() ? std::string() : " (" + reason + ")") + ". Save only what was read?";
    return AfxChoice(text, {"&Yes", "&No"}, 1) == 0;
}

QString ArchiveSaver::AskForNewPath()
{
    const std::string archivePath = m_document.GetPathName();
    FileIdentity open;
    const bool openKnown = m_document.m_pArchive->GetSource() != nullptr;
    if (openKnown)
        open = m_document.m_pArchive->GetSource()->Identity();
    QString proposal = ProposedPath(archivePath);
    for (;;) {
        const QString answer = PromptForSaveAsPath(m_window, proposal);
        if (answer.isEmpty())
            return QString();
        proposal = answer;
        const std::string native = QFile::encodeName(answer).toStdString();
        FileIdentity chosen;
        const bool exists = ArchiveSource::IdentityOf(native, &chosen);
        // The same file under any name is the open archive: by device and
        // inode while it is there, by its path once it has gone.
        const bool isOpenArchive = exists ? openKnown && chosen.device == open.device && chosen.inode == open.inode
                                          : CleanPath(native) == CleanPath(archivePath);
        if (isOpenArchive) {
            AfxMessageBox(Shown(answer) +
                          " is the archive that is open, which Vaultpry never writes to. Choose another name.");
            continue;
        }
        std::error_code error;
        if (fs::symlink_status(fs::path(native), error).type() != fs::file_type::not_found) {
            AfxMessageBox(Shown(answer) + " already exists.");
            continue;
        }
        return answer;
    }
}

void ArchiveSaver::SaveAs(std::function<void(bool saved)> then)
{
    auto tell = [&then](bool saved) {
        if (then)
            then(saved);
    };
    if (!CanSaveAs())
        return tell(false);
    const bool force = !m_document.m_pArchive->GetLoadReport().ReadWhole();
    if (force && !ConfirmPartialArchive())
        return tell(false);
    const QString path = AskForNewPath();
    if (path.isEmpty())
        return tell(false);
    const bool started = m_runner.Start(*m_document.GetChanges(), path, force,
                                        [this, path, then](const SaveResult& result) { Finished(result, path, then); });
    if (!started)
        tell(false);
}

void ArchiveSaver::Finished(const SaveResult& result, const QString& path, const std::function<void(bool)>& then)
{
    const QString shown = QString::fromStdString(Shown(path));
    if (result.cancelled) {
        emit Saved(QStringLiteral("Saving cancelled: %1 was not written").arg(shown), QString());
    } else if (!result.saved) {
        AfxMessageBox("Could not save " + Shown(path) + ": " + result.error);
    } else {
        // The window shows the new archive: its changes are in it now.
        const std::string native = QFile::encodeName(path).toStdString();
        emit OpeningSaved();
        m_opening = true;
        bool opened = false;
        if (CWinApp* app = CWinApp::GetCurrent())
            opened = app->OpenDocumentFile(native) != nullptr;
        else
            opened = m_document.OnOpenDocument(CleanPath(native).string());
        m_opening = false;
        const QString folder = QFile::decodeName(QByteArray::fromStdString(CleanPath(native).parent_path().string()));
        const QString files = QString::fromStdString(CountText(result.files, "file"));
        emit Saved(QStringLiteral("Saved %1 to %2").arg(files, shown), opened ? folder : QString());
    }
    if (then)
        then(result.saved);
}
