#pragma once
// After a run whose failures were skipped without a box (Skip All): what
// failed and why, one line each (the first ExtractionResult::kKeptFailures,
// with the count of all), read-only, a Copy button that puts the lines on
// the clipboard, and Close. Modal; lives for one exec().
#include <QDialog>

#include "ExtractionTexts.h"

struct ExtractionResult;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class ExtractionFailureSummary : public QDialog {
    Q_OBJECT
public:
    ExtractionFailureSummary(const ExtractionResult& result, DirectoryWording wording, QWidget* parent = nullptr);

    QLabel* GetHeading() const { return m_heading; }
    QPlainTextEdit* GetLines() const { return m_lines; }
    QPushButton* GetCopyButton() const { return m_copy; }

private:
    QLabel* m_heading = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    QPushButton* m_copy = nullptr;
};
