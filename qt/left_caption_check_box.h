#pragma once

#include <QCheckBox>

// A check box that shows its caption at its left edge and the box at its right edge; a click
// anywhere on it toggles the box.
class LeftCaptionCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit LeftCaptionCheckBox(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QRect indicatorRect(const QStyleOptionButton& option) const;
};
