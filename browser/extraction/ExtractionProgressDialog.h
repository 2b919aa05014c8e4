#pragma once
// The progress of a running extraction: the file being written, files and
// bytes done of the totals, a bar, and Cancel. Modal over the whole
// application while shown; Cancel, Escape and the close box all ask for the
// cancel (CancelRequested, once) and leave the dialog up, saying
// "Cancelling...", until its owner closes it when the job has stopped.
//
// Owned by ExtractionRunner for one Run(); knows nothing of the job.
#include <QDialog>

#include "ExtractionJob.h"

class QLabel;
class QProgressBar;
class QPushButton;

class ExtractionProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExtractionProgressDialog(QWidget* parent = nullptr);

    // Shows `progress` (names in archive bytes). Cheap; call as often as wanted.
    void SetProgress(const ExtractionProgress& progress);
    bool IsCancelRequested() const { return m_cancelRequested; }

    QLabel* GetNameLabel() const { return m_name; }
    QLabel* GetCountLabel() const { return m_counts; }
    QProgressBar* GetBar() const { return m_bar; }
    QPushButton* GetCancelButton() const { return m_cancel; }

signals:
    void CancelRequested();

public slots:
    // Escape and the close box come here: they cancel, they do not close.
    void reject() override;

private:
    QLabel* m_name = nullptr;
    QLabel* m_counts = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelRequested = false;
};
