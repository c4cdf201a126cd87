#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

// A label whose text marks links with "<link>" and "</link>" (or "<link=param>"); CR LF breaks lines.
// Links are drawn blue and underlined, red while the mouse button is held on them, with the hand
// cursor over them. Releasing the button over the link that was pressed reports a click.
class TJvLinkLabel : public QWidget {
    Q_OBJECT

public:
    explicit TJvLinkLabel(QWidget* parent = nullptr);

    void setCaption(const QString& markup);
    QString caption() const;

    QSize sizeHint() const override;

signals:
    // linkNumber counts the caption's links from 0; linkParam is empty for a tag without a parameter.
    void linkClicked(int linkNumber, const QString& linkText, const QString& linkParam);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A stretch of one line drawn alike; link is the link's number, -1 for plain text.
    struct Run {
        QString text;
        int link = -1;
        QRect rect;
    };
    struct Link {
        QString text;
        QString param;
    };

    void parse();
    void layoutRuns();
    QFont linkFont() const;
    int linkAt(const QPoint& position) const;

    QString markup_;
    QVector<QVector<Run>> lines_;
    QVector<Link> links_;
    int pressedLink_ = -1;
};
