/*
 * Answers the two tool bar extension icons with chevrons painted in the current button text colour
 * and leaves each other icon to the base style.
 */
#include "viewer/ViewerStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOption>

namespace vivure::viewer {
namespace {

// A double chevron pointing right (horizontal bar) or down (vertical bar).
QIcon ExtensionIcon(bool horizontal, const QColor& colour) {
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The shape is drawn once, pointing right; this turns it clockwise and moves it back into
        // the picture. At size 16 a tip at (7.5, 8) lands at (8, 7.5), pointing down.
        if (!horizontal) {
            painter.translate(size, 0);
            painter.rotate(90);
        }
        const qreal s = size / 16.0;
        for (const qreal x : {4.0, 8.5}) {
            QPainterPath chevron;
            chevron.moveTo(x * s, 4 * s);
            chevron.lineTo((x + 3.5) * s, 8 * s);
            chevron.lineTo(x * s, 12 * s);
            painter.drawPath(chevron);
        }
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

ViewerStyle::ViewerStyle() = default;

QIcon ViewerStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        // Callers may pass no option; the style's standard palette then gives the colour.
        const QColor colour = (option ? option->palette : standardPalette()).color(QPalette::ButtonText);
        return ExtensionIcon(icon == SP_ToolBarHorizontalExtensionButton, colour);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace vivure::viewer
