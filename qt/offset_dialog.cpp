#include "qt/offset_dialog.h"

#include "printing/printer_preferences.h"
#include "ui/preview_texts.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>

namespace texts = korvane::ui::texts;

OffsetDialog::OffsetDialog(double x, double y, QWidget* owner) : QDialog(owner) {
    setObjectName("fmOffset");
    setWindowTitle(texts::OffsetCaption);
    const auto field = [this](const char* name, double value) {
        auto* created = new QDoubleSpinBox(this);
        created->setObjectName(name);
        created->setRange(-korvane::MaxOffsetMillimetres, korvane::MaxOffsetMillimetres);
        created->setDecimals(1);
        created->setSingleStep(0.5);
        created->setValue(value);
        return created;
    };
    edtOffsetX = field("edtOffsetX", x);
    edtOffsetY = field("edtOffsetY", y);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QFormLayout(this);
    const auto row = [&](const char* caption, QDoubleSpinBox* edit) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        layout->addRow(label, edit);
    };
    row(texts::OffsetRight, edtOffsetX);
    row(texts::OffsetDown, edtOffsetY);
    layout->addRow(buttons);
}

std::optional<std::pair<double, double>> OffsetDialog::ask(double x, double y, QWidget* owner) {
    OffsetDialog dialog(x, y, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair(dialog.edtOffsetX->value(), dialog.edtOffsetY->value());
}
