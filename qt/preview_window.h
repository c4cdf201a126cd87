#pragma once

#include "preview/page.h"
#include "ui/preview_navigation.h"

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

// A job's pages as the printer would print them, one at a time: Page Up / Page Down (and Home / End)
// turn the pages, + and - zoom, and the pages can be saved as one PDF. Which page and how large is
// decided by its ui::PreviewNavigation; the window draws.
class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    PreviewWindow(std::vector<korvane::preview::Page> pages, QWidget* owner);

    // Writes every page into fileName; shows the error box when it cannot.
    void saveAsPdf(const QString& fileName);
    // Asks for the PDF's name (SaveDialog), then saves.
    void btnSaveClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void turn(bool (korvane::ui::PreviewNavigation::*step)());
    void showPage();

    std::vector<korvane::preview::Page> pages_;
    korvane::ui::PreviewNavigation navigation_;

    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;
    QLabel* lblPage = nullptr;
    QPushButton* btnZoomOut = nullptr;
    QPushButton* btnZoomIn = nullptr;
    QLabel* lblZoom = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    QScrollArea* scrPage = nullptr;
    QLabel* imgPage = nullptr;
};
