#pragma once

#include <QDialog>
#include <optional>
#include <utility>

class QDoubleSpinBox;

// The print offset box: how far a printer's pages move right and down, in millimetres, to line up
// with pre-printed forms.
class OffsetDialog : public QDialog {
    Q_OBJECT

public:
    OffsetDialog(double x, double y, QWidget* owner);

    // Modal; the confirmed pair, or nothing when cancelled.
    static std::optional<std::pair<double, double>> ask(double x, double y, QWidget* owner);

private:
    QDoubleSpinBox* edtOffsetX = nullptr;
    QDoubleSpinBox* edtOffsetY = nullptr;
};
