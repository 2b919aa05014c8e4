#pragma once
// A one-line label whose text is cut in the middle with "..." to fit the
// width it is given, instead of asking for the width of its whole text: a
// long status line or path never widens the window. The whole text is its
// tooltip. An optional rich-text tail (a link) is shown whole after the text,
// and an optional start of the text (figures before a path) is kept whole
// while the rest is cut.
#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // `text` is plain; `richTail`, when given, is HTML shown after it.
    void SetFullText(const QString& text, const QString& richTail = QString());
    // `text` with its first `keptLength` characters never cut.
    void SetFullTextKeepingStart(const QString& text, int keptLength);
    const QString& GetFullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();
    void SetContent(const QString& shown);
    int TailWidth() const;

    QString m_fullText;
    QString m_richTail;
    int m_keptLength = 0;
};
