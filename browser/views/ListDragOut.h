#pragma once
// Dragging rows of the file list out to a file manager. The drag starts at
// once and carries the rows as file URLs (text/uri-list) in a fresh
// sub-folder of the session folder; the rows are extracted there, by the
// same job as the Extract command, only when the drop target asks for the
// data, so a large selection never keeps the drag waiting and no drop is
// lost to a long extraction. Extracted once per drag; the files stay until
// Vaultpry ends, so the file manager can copy from them after the drop.
#include <QString>

#include "ExtractionPlan.h"

class CArchiveFile;
class ExtractionRunner;
class QMimeData;
class QWidget;

class ListDragOut {
public:
    // Makes the drag's folder and returns the data to drag, which extracts
    // `selection` with `runner` (progress, Cancel and messages as for
    // Extract) when first asked for its URLs, and then offers one URL per
    // selected folder and file that is there, folders first, each once.
    // Null when nothing can be offered (no folder, or an extraction is
    // running already). The caller owns the data; `parent`, `archive` and
    // `runner` must outlive the drag.
    QMimeData* Prepare(QWidget* parent, const CArchiveFile& archive, const ExtractionSelection& selection,
                       ExtractionRunner& runner);

    // The last drag's folder; empty before the first drag.
    QString GetFolder() const { return m_folder; }

private:
    QString m_folder;
};
