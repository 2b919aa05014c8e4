#pragma once
// A static text that behaves as a web link: drawn underlined in link colours,
// in the hover colour with a pointing-hand cursor while the pointer is over
// it, with its target address as tooltip, and opening the target when
// clicked. A failed open beeps and explains the failure in a message box.
//
// Use: create it with its text, font and place, then call PreSubclassWindow
// once (the dialog does this when it sets itself up); SetLinkTarget and
// SetUnderlined may follow at any time.
#include <optional>

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>

class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit CLinkLabel(QWidget* parent = nullptr);
    ~CLinkLabel() override;

    // Takes the label over: target from the text (or text from the target),
    // the link font, size fitted to the text, hand cursor and tooltip.
    void PreSubclassWindow();

    void SetLinkTarget(const QString& target);
    void SetVisitedState(bool visited);
    void SetUnderlined(bool underlined);

    // The colour the text is drawn in now: hover, else visited, else link.
    QColor CtlColor() const;

    // Resizes the label to its text as measured with the link font, keeping
    // the side its alignment anchors (left, right or centre; vertically the
    // top, or the middle when centred vertically).
    void FitToText();

    // The pointer moved to `pos` (label coordinates): enter or leave hover.
    void OnMouseMove(const QPoint& pos);

    // Opens the target; visited on success, beep and message on failure.
    void OnLinkClicked();

    const QString& GetLinkTarget() const { return m_strTarget; }
    bool IsMouseOver() const { return m_bMouseOver; }
    bool IsLinkVisited() const { return m_bLinkVisited; }
    bool IsUnderlined() const { return m_bUnderlined; }
    const QFont& GetLinkFont() const { return m_fontLink; }

    QColor m_clrLink;
    QColor m_clrVisitedLink;
    QColor m_clrHoverLink;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void LoadLinkCursor();
    void MakeLinkFont();
    void RepaintNow();

    bool m_bMouseOver = false;
    bool m_bLinkVisited = false;
    bool m_bUnderlined = true;
    QString m_strTarget;
    QFont m_fontLink;
    std::optional<QCursor> m_hHandCursor;
    bool m_attached = false;  // PreSubclassWindow has run
    bool m_pressed = false;   // left button went down on the label
};
