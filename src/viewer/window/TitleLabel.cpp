/*
 * Sets up a one-line heading with a font, colour and height of its own, whatever the parent's
 * look, and passes a double click on as a signal.
 */
#include "viewer/window/TitleLabel.h"

#include <QApplication>
#include <QMouseEvent>

#include "viewer/dialogs/DialogSupport.h"

namespace vivure::viewer {
namespace {
constexpr int kTitleHeight = 16;
}  // namespace

TitleLabel::TitleLabel(const QString& name, const QString& text, QWidget* parent) : QLabel(text, parent) {
    NameControl(this, name);
    // Left to itself, QLabel would show a title that looks like HTML as rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    QFont font = QApplication::font();
    font.setPointSize(10);
    font.setBold(true);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setFixedHeight(kTitleHeight);
}

void TitleLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit doubleClicked();
}

}  // namespace vivure::viewer
