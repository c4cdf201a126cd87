#pragma once

#include <QMessageBox>
#include <string>

class QWidget;

// A message box modal to the whole program, captioned "Korvane", with OK as its only button; the text
// is 8-bit and shown as it is. The box is wide enough for a window manager to show its caption whole.
void showMessageBox(QMessageBox::Icon icon, const std::string& text, QWidget* owner);
