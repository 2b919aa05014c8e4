#pragma once
// Dragging rows of a list out to a file manager. The rows are extracted
// first, by the runner of the window's commands (progress, Cancel, every
// refusal with its reason), into a fresh sub-folder of the session folder;
// once they are there, and while the mouse button is still held, the drag
// carries them as file URLs (text/uri-list). A drag of the same rows of the
// same archive again uses the files already written, so rows whose writing
// outlasted the press are dragged at once the next time. The files stay until
// Vaultpry ends, so the file manager can copy from them after the drop.
#include <functional>
#include <string>
#include <vector>

#include <QList>
#include <QString>
#include <QUrl>

#include "ExtractionPlan.h"

class CArchiveFile;
class ExtractionRunner;
class QWidget;

class ListDragOut {
public:
    // Runs the drag of `urls` out of `source`; by default a QDrag, started
    // only while the left mouse button is down. Tests replace it.
    std::function<void(QWidget* source, const QList<QUrl>& urls)> drag;

    ListDragOut();

    // Extracts `selection` of `archive` with `runner` and then drags it out
    // of `source`. False when nothing started (a job runs, no folder could
    // be made: said). `source` and `archive` must outlive the job.
    bool Start(QWidget* source, ExtractionRunner& runner, const CArchiveFile& archive,
               const ExtractionSelection& selection);

    // The last drag's folder; empty before the first drag.
    QString GetFolder() const { return m_folder; }

private:
    QString m_folder;
    // What m_folder holds whole: the archive and the rows written there.
    const CArchiveFile* m_archive = nullptr;
    std::string m_archiveName;
    std::vector<std::string> m_folders;
    std::vector<std::string> m_files;
    QList<QUrl> m_urls;
};

// The URLs of what is in `folder` now of what `selection` asked for, folders
// first, each once: a folder that could not be made, or a file not found, is
// left out.
QList<QUrl> PresentItems(const QString& folder, const ExtractionSelection& selection);
