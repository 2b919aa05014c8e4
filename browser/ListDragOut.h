#pragma once
// Dragging rows of the file list out to a file manager: the rows are
// extracted first, by the same job as the Extract command, into a fresh
// temporary folder, and the drag carries the extracted top-level items as
// file URLs (text/uri-list). The folder is kept until the next drag or until
// this object goes (with the list, when the program ends), so the file
// manager can copy from it after the drop.
#include <QString>
#include <memory>

#include "ExtractionPlan.h"

class CArchiveFile;
class ExtractionRunner;
class QMimeData;
class QTemporaryDir;
class QWidget;

class CListDragOut {
public:
    CListDragOut();
    ~CListDragOut();
    CListDragOut(const CListDragOut&) = delete;
    CListDragOut& operator=(const CListDragOut&) = delete;

    // Removes the previous drag's folder, extracts `selection` into a new
    // one with `runner` (progress, Cancel and messages as for Extract) and
    // returns the data to drag: one URL per selected folder and file that
    // is there afterwards, folders first, each once. Null when nothing
    // could be offered (the user cancelled, nothing was written, or an
    // extraction is running already). The caller owns the data.
    QMimeData* Extract(QWidget* parent, const CArchiveFile& archive, const ExtractionSelection& selection,
                       ExtractionRunner& runner);

    // The current drag's folder; empty before the first drag.
    QString GetFolder() const;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};
