/*
 * Builds the About box at a fixed size from places in dialog units and texts held in AboutTexts.
 * The constructor without texts loads them from the settings and delegates to the other, which
 * does all the layout. OnInitDialog comes last because it needs the link's geometry and the OK
 * button to exist.
 */
#include "AboutDialog.h"

#include <QLabel>
#include <QPushButton>

#include "Version.h"
#include "framework/DialogUnits.h"

namespace {

// Places and sizes come in dialog units, turned into pixels for the dialog's font.
class DialogUnitScale {
public:
    explicit DialogUnitScale(const QFont& font) : m_base(BaseUnitsOf(font)) {}
    QRect Rect(int left, int top, int width, int height) const
    {
        return DialogUnitsToPixels(QRect(left, top, width, height), m_base);
    }
    QSize Size(int width, int height) const { return DialogUnitsToPixels(QSize(width, height), m_base); }

private:
    DialogBaseUnits m_base;
};

// The dialog becomes the label's parent and deletes it. Plain text format keeps markup in a
// configured string from being interpreted.
QLabel* AddStatic(QWidget* dialog, const DialogUnitScale& scale, const QString& text, QRect units)
{
    auto* label = new QLabel(text, dialog);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(scale.Rect(units.x(), units.y(), units.width(), units.height()));
    return label;
}

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : CAboutDialog(LoadAboutTexts(), parent) {}

CAboutDialog::CAboutDialog(const AboutTexts& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_link(this),
      m_texts(texts)
{
    setWindowTitle(QStringLiteral("About Vaultpry"));
    setModal(true);
    setFont(DialogFont());
    // Must follow setFont: the scale takes its base units from the font once, and later font
    // changes would not reach it.
    const DialogUnitScale scale(font());
    setFixedSize(scale.Size(207, 89));

    // Template order; the statics take no focus, so OK is the only tab stop.
    AddStatic(this, scale, QStringLiteral("Vaultpry Version " VAULTPRY_VERSION " 08-18-1998"), QRect(10, 10, 119, 8));
    AddStatic(this, scale, m_texts.makerNotice, QRect(10, 20, 119, 8));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    // Ends at 155 + 42 = 197 of the 207 units, leaving a right margin of 10.
    m_okButton->setGeometry(scale.Rect(155, 10, 42, 14));
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    AddStatic(this, scale, QStringLiteral("For the latest updates and news about Vaultpry see:"), QRect(10, 50, 185, 8));
    m_link.setText(m_texts.linkText);
    m_link.setGeometry(scale.Rect(10, 60, 185, 10));
    AddStatic(this, scale, m_texts.iconCredit, QRect(10, 75, 185, 8));

    OnInitDialog();
}

// Members go before the QDialog base, so m_link has left the child list by the time the base
// deletes the remaining children.
CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::OnInitDialog()
{
    m_link.PreSubclassWindow();
    m_link.SetLinkTarget(m_texts.linkTarget);
    m_link.SetUnderlined(true);
    // The dialog is not shown yet; Qt remembers this choice and gives OK the focus once the window
    // becomes active.
    m_okButton->setFocus();
}
