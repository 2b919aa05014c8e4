#pragma once
// A raised panel with its caption centred; a left click on it emits
// clicked(). Children placed on it lie over the caption.
#include <QFrame>
#include <QString>

class PanelControl : public QFrame {
    Q_OBJECT
public:
    explicit PanelControl(const QString& caption, QWidget* parent = nullptr);

    const QString& caption() const { return m_caption; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    bool m_pressed = false;
};
