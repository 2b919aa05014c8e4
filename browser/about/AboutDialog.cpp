#include "AboutDialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

// Dialog units as the window system turns them into pixels for the dialog's
// font: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its height, rounded to the nearest pixel.
class DialogUnitScale {
public:
    explicit DialogUnitScale(const QFont& font)
    {
        const QFontMetrics metrics(font);
        const int alphabetWidth =
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        m_baseX = (alphabetWidth + 26) / 52;
        m_baseY = metrics.height();
    }

    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }
    QRect Rect(int left, int top, int width, int height) const
    {
        return QRect(X(left), Y(top), X(width), Y(height));
    }

private:
    int m_baseX = 6;
    int m_baseY = 13;
};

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
    const DialogUnitScale scale(font());
    setFixedSize(scale.X(207), scale.Y(89));

    // Template order; the statics take no focus, so OK is the only tab stop.
    AddStatic(this, scale, QStringLiteral("Vaultpry Version 0.3 08-18-1998"), QRect(10, 10, 119, 8));
    AddStatic(this, scale, m_texts.makerNotice, QRect(10, 20, 119, 8));
    m_pOkButton = new QPushButton(QStringLiteral("OK"), this);
    m_pOkButton->setGeometry(scale.Rect(155, 10, 42, 14));
    m_pOkButton->setDefault(true);
    m_pOkButton->setAutoDefault(true);
    connect(m_pOkButton, &QPushButton::clicked, this, &QDialog::accept);
    AddStatic(this, scale, QStringLiteral("For the latest updates and news about Vaultpry see:"), QRect(10, 50, 185, 8));
    m_link.setText(m_texts.linkText);
    m_link.setGeometry(scale.Rect(10, 60, 185, 10));
    AddStatic(this, scale, QString(), QRect(10, 35, 80, 10));
    AddStatic(this, scale, m_texts.iconCredit, QRect(10, 75, 185, 8));

    OnInitDialog();
}

CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::OnInitDialog()
{
    m_link.PreSubclassWindow();
    m_link.SetLinkTarget(m_texts.linkTarget);
    m_link.SetUnderlined(true);
    m_pOkButton->setFocus();
}
