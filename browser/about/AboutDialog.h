#pragma once
// The About box: program name and version, the maker's notice, the web
// address as a link, and the icon credit. Modal; made anew for each About
// command, so the link always starts unvisited. OK or Esc closes it.
#include <QDialog>

#include "AboutSettings.h"
#include "LinkLabel.h"

class QPushButton;

class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    // Texts default to the settings' values.
    explicit CAboutDialog(QWidget* parent = nullptr);
    CAboutDialog(const AboutTexts& texts, QWidget* parent);
    ~CAboutDialog() override;

    CLinkLabel m_link;  // control 1007; a child of the dialog, destroyed before it

    QPushButton* OkButton() const { return m_okButton; }

private:
    void OnInitDialog();

    AboutTexts m_texts;
    QPushButton* m_okButton = nullptr;
};
