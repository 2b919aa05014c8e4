#pragma once
// What the Extract and Options dialogs share: a modal, fixed-size dialog in
// the 8-point dialog font, laid out in dialog units, with a folder edit box,
// a "Browse..." button and OK and Cancel.
//
// m_strFolder is the dialog's folder text: the constructor sets it, it is
// put into the edit box whenever the dialog is shown, OK copies the edit
// box's text into it unchanged (no check of any kind), Browse replaces both
// with the folder chosen. After Cancel the caller reads nothing.
#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

#include "framework/DialogUnits.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class FolderTextDialog : public QDialog {
    Q_OBJECT
public:
    // QDialog::Accepted after OK, QDialog::Rejected after Cancel, Escape or
    // the close box.
    int DoModal();

    QLineEdit* m_editFolder = nullptr;
    QString m_strFolder;

    // Browse's chooser: returns the folder picked, or nothing on Cancel. By
    // default the folder chooser CFolderDialog; tests replace it.
    std::function<std::optional<QString>(QWidget* parent)> m_chooseFolder;

public slots:
    void accept() override;

protected:
    FolderTextDialog(const QString& title, const QString& folder, QSize sizeInUnits, QWidget* parent);

    // Place a new control at `units` (left, top, width, height in dialog
    // units). Controls take keyboard focus in the order they are made.
    void AddStaticText(const QString& text, const QRect& units);
    void AddGroupBox(const QString& text, const QRect& units);
    QCheckBox* AddCheckBox(const QString& text, const QRect& units);
    void AddFolderEdit(const QRect& units);
    void AddBrowseButton(const QRect& units);
    void AddOkButton(const QRect& units);
    void AddCancelButton(const QRect& units);

    void showEvent(QShowEvent* event) override;

private:
    void OnBrowse();
    QPushButton* AddButton(const QString& text, const QRect& units, const char* objectName);

    DialogBaseUnits m_baseUnits;
};
