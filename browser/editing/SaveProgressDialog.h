#pragma once
// The progress of a running save: the new archive's path, the bytes written
// of its size, a bar, and Cancel. Modal over the whole application while
// shown; Cancel, Escape and the close box all ask for the cancel
// (CancelRequested, once) and leave the dialog up, saying "Cancelling...",
// until its owner closes it when the save has stopped.
//
// Owned by ArchiveSaveRunner for one save; knows nothing of the save.
#include <cstdint>

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class SaveProgressDialog : public QDialog {
    Q_OBJECT
public:
    // `path`: the new archive's, as shown to the user.
    explicit SaveProgressDialog(const QString& path, QWidget* parent = nullptr);

    // Cheap; call as often as wanted.
    void SetProgress(std::uint64_t written, std::uint64_t total);
    bool IsCancelRequested() const { return m_cancelRequested; }

    QLabel* GetPathLabel() const { return m_path; }
    QLabel* GetSizeLabel() const { return m_size; }
    QProgressBar* GetBar() const { return m_bar; }
    QPushButton* GetCancelButton() const { return m_cancel; }

signals:
    void CancelRequested();

public slots:
    // Escape and the close box come here: they cancel, they do not close.
    void reject() override;

private:
    QLabel* m_path = nullptr;
    QLabel* m_size = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelRequested = false;
};
