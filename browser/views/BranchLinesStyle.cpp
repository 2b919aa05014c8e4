/*
 * Draws like a private copy of the application's style, but hands tree branches to a second style
 * created by the name "Windows".
 */
#include "BranchLinesStyle.h"

#include <QApplication>
#include <QStyleFactory>

// A fresh copy of the application's style: a proxy owns its base.
BranchLinesStyle::BranchLinesStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
      m_lineStyle(QStyleFactory::create(QStringLiteral("Windows")))
{}

BranchLinesStyle::~BranchLinesStyle() = default;

void BranchLinesStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    // When that second style could not be created, branches fall through to the application's
    // style.
    if (element == PE_IndicatorBranch && m_lineStyle) {
        m_lineStyle->drawPrimitive(element, option, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
