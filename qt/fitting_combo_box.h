#pragma once

#include <QComboBox>
#include <QFont>

// A drop-down list whose box is narrower than its longest entry: the chosen entry is drawn in a
// narrower font where it would be cut off, and the list drops down as wide as its entries.
class FittingComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    // The font the box draws its chosen entry in.
    QFont textFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showPopup() override;
};
