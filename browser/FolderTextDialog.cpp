/*
 * Provides the frame for fixed-size dialogs that ask for a folder as text, with controls placed in
 * dialog units. The constructor settles font, units and window size; the Add functions then scale
 * their rectangles by those units and make the controls children of the dialog. m_strFolder
 * carries the text: it fills the edit field when the dialog opens, and OK or a choice in Browse
 * writes it back.
 */
#include "FolderTextDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "FolderDialog.h"

CFolderTextDialog::CFolderTextDialog(const QString& title, const QString& folder, QSize sizeInUnits,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_strFolder(folder),
      m_chooseFolder(&CFolderDialog::ChooseFolder)
{
    setWindowTitle(title);
    setModal(true);
    setFont(DialogFont());
    // The units are measured from the font, so the font has to be set first. Controls are scaled
    // with them once, when added, and would not follow a later font change.
    m_baseUnits = BaseUnitsOf(font());
    // The size in units is the client area, which a fixed dialog keeps.
    setFixedSize(DialogUnitsToPixels(sizeInUnits, m_baseUnits));
}

int CFolderTextDialog::DoModal()
{
    return exec();
}

void CFolderTextDialog::AddStaticText(const QString& text, const QRect& units)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(DialogUnitsToPixels(units, m_baseUnits));
}

void CFolderTextDialog::AddGroupBox(const QString& text, const QRect& units)
{
    auto* box = new QGroupBox(text, this);
    box->setGeometry(DialogUnitsToPixels(units, m_baseUnits));
}

void CFolderTextDialog::AddFolderEdit(const QRect& units)
{
    m_editFolder = new QLineEdit(this);
    m_editFolder->setObjectName(QStringLiteral("folderEdit"));
    m_editFolder->setGeometry(DialogUnitsToPixels(units, m_baseUnits));
}

QPushButton* CFolderTextDialog::AddButton(const QString& text, const QRect& units, const char* objectName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(DialogUnitsToPixels(units, m_baseUnits));
    return button;
}

void CFolderTextDialog::AddBrowseButton(const QRect& units)
{
    QPushButton* button = AddButton(QStringLiteral("Browse..."), units, "browseButton");
    connect(button, &QPushButton::clicked, this, &CFolderTextDialog::OnBrowse);
}

void CFolderTextDialog::AddOkButton(const QRect& units)
{
    QPushButton* button = AddButton(QStringLiteral("OK"), units, "okButton");
    // Makes Enter in the edit field work as OK.
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &CFolderTextDialog::accept);
}

void CFolderTextDialog::AddCancelButton(const QRect& units)
{
    QPushButton* button = AddButton(QStringLiteral("Cancel"), units, "cancelButton");
    connect(button, &QPushButton::clicked, this, &CFolderTextDialog::reject);
}

void CFolderTextDialog::showEvent(QShowEvent* event)
{
    // The member goes into the control each time the dialog opens; the
    // system's own show events (restoring from minimised) change nothing.
    if (!event->spontaneous() && m_editFolder)
        m_editFolder->setText(m_strFolder);
    QDialog::showEvent(event);
}

// Typed text reaches m_strFolder here and not through reject, so Cancel drops it. The copy comes
// before the base call, which emits accepted() and finished(), so slots on those signals find the
// new text.
void CFolderTextDialog::accept()
{
    if (m_editFolder)
        m_strFolder = m_editFolder->text();
    QDialog::accept();
}

void CFolderTextDialog::OnBrowse()
{
    // Calling an empty std::function would throw, so without a chooser the button does nothing.
    if (!m_chooseFolder)
        return;
    const std::optional<QString> chosen = m_chooseFolder(this);
    if (!chosen)
        return;
    m_strFolder = *chosen;
    if (m_editFolder)
        m_editFolder->setText(*chosen);
}
