/*
 * Builds a fixed-size folder dialog in pieces: the constructor sets the font and measures it, and
 * a derived class then places its controls through the Add methods, which scale dialog units by
 * that measure. The folder text travels through m_strFolder, into the edit box when the dialog is
 * shown and back out on OK, while Browse writes both at once. The edit box is optional, so the
 * code that fills or reads it checks for null first.
 */
#include "FolderTextDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "FolderDialog.h"

FolderTextDialog::FolderTextDialog(const QString& title, const QString& folder, QSize sizeInUnits, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_strFolder(folder),
      m_chooseFolder(&CFolderDialog::ChooseFolder)
{
    setWindowTitle(title);
    setModal(true);
    setFont(DialogFont());
    // Measured from the font just set, so this follows setFont and comes before any size or
    // position is worked out.
    m_baseUnits = BaseUnitsOf(font());
    // The size in units is the client area, which a fixed dialog keeps.
    setFixedSize(DialogUnitsToPixels(sizeInUnits, m_baseUnits));
}

int FolderTextDialog::DoModal()
{
    return exec();
}

void FolderTextDialog::AddStaticText(const QString& text, const QRect& units)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(DialogUnitsToPixels(units, m_baseUnits));
}

QCheckBox* FolderTextDialog::AddCheckBox(const QString& text, const QRect& units)
{
    auto* box = new QCheckBox(text, this);
    box->setGeometry(DialogUnitsToPixels(units, m_baseUnits));
    return box;
}

void FolderTextDialog::AddGroupBox(const QString& text, const QRect& units)
{
    auto* box = new QGroupBox(text, this);
    box->setGeometry(DialogUnitsToPixels(units, m_baseUnits));
}

void FolderTextDialog::AddFolderEdit(const QRect& units)
{
    m_editFolder = new QLineEdit(this);
    m_editFolder->setObjectName(QStringLiteral("folderEdit"));
    m_editFolder->setGeometry(DialogUnitsToPixels(units, m_baseUnits));
}

QPushButton* FolderTextDialog::AddButton(const QString& text, const QRect& units, const char* objectName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(DialogUnitsToPixels(units, m_baseUnits));
    return button;
}

void FolderTextDialog::AddBrowseButton(const QRect& units)
{
    QPushButton* button = AddButton(QStringLiteral("Browse..."), units, "browseButton");
    connect(button, &QPushButton::clicked, this, &FolderTextDialog::OnBrowse);
}

void FolderTextDialog::AddOkButton(const QRect& units)
{
    QPushButton* button = AddButton(QStringLiteral("OK"), units, "okButton");
    // As the default button it is pressed by Enter in the edit box too.
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &FolderTextDialog::accept);
}

void FolderTextDialog::AddCancelButton(const QRect& units)
{
    QPushButton* button = AddButton(QStringLiteral("Cancel"), units, "cancelButton");
    connect(button, &QPushButton::clicked, this, &FolderTextDialog::reject);
}

void FolderTextDialog::showEvent(QShowEvent* event)
{
    // The member goes into the control each time the dialog opens; the
    // system's own show events (restoring from minimised) change nothing.
    if (!event->spontaneous() && m_editFolder)
        m_editFolder->setText(m_strFolder);
    QDialog::showEvent(event);
}

void FolderTextDialog::accept()
{
    // The text is taken before the base class closes the dialog, so a caller returning from
    // DoModal finds it in m_strFolder.
    if (m_editFolder)
        m_strFolder = m_editFolder->text();
    QDialog::accept();
}

void FolderTextDialog::OnBrowse()
{
    // Calling an empty std::function would throw, so without a chooser the button does nothing.
    if (!m_chooseFolder)
        return;
    const std::optional<QString> chosen = m_chooseFolder(this);
    if (!chosen)
        return;
    // The member changes without waiting for OK, so a Cancel after Browse still leaves the chosen
    // folder in it.
    m_strFolder = *chosen;
    if (m_editFolder)
        m_editFolder->setText(*chosen);
}
