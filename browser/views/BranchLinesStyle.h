#pragma once
// The application's style, except that tree branches are drawn the classic
// way: dotted lines joining the items, and plus/minus boxes as expand
// buttons. Give it to a tree view with setStyle; parent it to the view.
#include <QProxyStyle>
#include <memory>

class BranchLinesStyle : public QProxyStyle {
    Q_OBJECT
public:
    BranchLinesStyle();
    ~BranchLinesStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    std::unique_ptr<QStyle> m_lineStyle;  // draws the branches; null when unavailable
};
