#pragma once
// What the progress dialogs of long jobs (an extraction, a save) share: a
// line saying what is being done, a line of amounts, a bar, and Cancel.
// Modal over the whole application while shown; Cancel, Escape and the
// close box all ask for the cancel (CancelRequested, once) and leave the
// dialog up, its first line saying "Cancelling...", until its owner closes
// it when the job has stopped. The dialog knows nothing of the job: a
// derived dialog fills the lines and the bar.
#include <cstdint>

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class CancelProgressDialog : public QDialog {
    Q_OBJECT
public:
    bool IsCancelRequested() const { return m_cancelRequested; }

    QProgressBar* GetBar() const { return m_bar; }
    QPushButton* GetCancelButton() const { return m_cancel; }

signals:
    void CancelRequested();

public slots:
    // Escape and the close box come here: they cancel, they do not close.
    void reject() override;

protected:
    // The first line is as wide as kLineWidth at most: a longer text is cut
    // in its middle (ElidedLine) rather than widening the dialog.
    CancelProgressDialog(const QString& title, QWidget* parent);

    static constexpr int kLineWidth = 360;
    // `text` cut in its middle to fit the first line.
    QString ElidedLine(const QString& text) const;
    // The bar at `done` of `total` (nothing known yet at a total of 0).
    void SetBar(std::uint64_t done, std::uint64_t total);

    QLabel* m_line = nullptr;     // what is being done
    QLabel* m_amounts = nullptr;  // how far it got
private:
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelRequested = false;
};
