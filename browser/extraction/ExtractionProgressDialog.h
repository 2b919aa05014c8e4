#pragma once
// The progress of a running extraction (CancelProgressDialog): the file
// being written, files and bytes done of the totals, a bar, and Cancel.
//
// Owned by ExtractionRunner for one job; knows nothing of the job.
#include "CancelProgressDialog.h"
#include "ExtractionJob.h"

class ExtractionProgressDialog : public CancelProgressDialog {
    Q_OBJECT
public:
    explicit ExtractionProgressDialog(QWidget* parent = nullptr);

    // Shows `progress` (names in archive bytes). Cheap; call as often as wanted.
    void SetProgress(const ExtractionProgress& progress);

    QLabel* GetNameLabel() const { return m_line; }
    QLabel* GetCountLabel() const { return m_amounts; }
};
