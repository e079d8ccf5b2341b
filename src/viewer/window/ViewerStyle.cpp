/*
 * Adjusts the desktop's style by answering a few queries and drawing steps itself and handing the
 * rest to QProxyStyle. Group boxes without a check box get their geometry from subControlRect, and
 * drawComplexControl asks that same method for its rectangles, so that the layout and the painted
 * frame agree.
 */
#include "viewer/window/ViewerStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOption>
#include <qdrawutil.h>

#include "viewer/grid/GridPainting.h"

namespace vivure::viewer {
namespace {

// A double chevron pointing right (horizontal bar) or down (vertical bar).
QIcon ExtensionIcon(bool horizontal, const QColor& colour) {
    QIcon icon;
    // The shape is laid out on a square of 16 units and scaled by s: at 32 pixels s is 2 and the
    // pen 3.2 pixels wide.
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (!horizontal) {
            // A quarter turn within the pixmap: (x, y) lands on (size - y, x). At 16 pixels the
            // first tip moves from (7.5, 8) to (8, 7.5), so the chevrons point down.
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
        // The painter lets go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Returns null for what the base style is to handle: other controls, options of another type, and
// group boxes with a check box, whose place is not worked out here.
const QStyleOptionGroupBox* PlainGroupBox(ViewerStyle::ComplexControl control, const QStyleOptionComplex* option) {
    if (control != QStyle::CC_GroupBox) return nullptr;
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (!box || (box->subControls & QStyle::SC_GroupBoxCheckBox)) return nullptr;
    return box;
}

constexpr int kCaptionIndent = 8;

}  // namespace

ViewerStyle::ViewerStyle() = default;

QRect ViewerStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                  const QWidget* widget) const {
    const QStyleOptionGroupBox* box = PlainGroupBox(control, option);
    if (!box) return QProxyStyle::subControlRect(control, option, part, widget);
    const QFontMetrics metrics = box->fontMetrics;
    const QRect whole = box->rect;
    // Half the caption's height puts the frame's top line through the middle of the text. With a
    // font height of 16 the frame starts 8 pixels down and the contents start 17 down.
    const int half = metrics.height() / 2;
    switch (part) {
        case SC_GroupBoxLabel: {
            if (box->text.isEmpty()) return {};
            // Two pixels to spare on each side keep the frame line off the centred text, which so
            // begins kCaptionIndent from the left edge.
            const int width = metrics.horizontalAdvance(box->text) + 4;
            return QRect(whole.left() + kCaptionIndent - 2, whole.top(), width, metrics.height());
        }
        case SC_GroupBoxFrame: return whole.adjusted(0, box->text.isEmpty() ? 0 : half, 0, 0);
        case SC_GroupBoxContents: return whole.adjusted(2, metrics.height() + 1, -2, -2);
        default: return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

void ViewerStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
    const QStyleOptionGroupBox* box = PlainGroupBox(control, option);
    if (!box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    painter->save();
    // An etched frame whose line the caption interrupts.
    painter->setClipRegion(QRegion(box->rect).subtracted(QRegion(label)));
    qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), box->palette, true, 1, 0);
    // The clip leaves out the caption's rectangle, so it has to be lifted before the text is drawn
    // there.
    painter->restore();
    if (!label.isEmpty())
        drawItemText(painter, label, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, box->palette,
                     (box->state & State_Enabled) != 0, box->text, QPalette::WindowText);
}

void ViewerStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    const auto* field = element == PE_PanelLineEdit ? qstyleoption_cast<const QStyleOptionFrame*>(option) : nullptr;
    if (field && (field->state & State_ReadOnly)) {
        // The caller's option is const, so the changed background goes into a copy.
        QStyleOptionFrame readOnly = *field;
        readOnly.palette.setBrush(QPalette::Base, readOnly.palette.window());
        QProxyStyle::drawPrimitive(element, &readOnly, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int ViewerStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    // Other headers keep their grip. Without a widget the cast gives null and the base style
    // answers.
    if (metric == PM_HeaderGripMargin && qobject_cast<const GridHeaderView*>(widget)) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QIcon ViewerStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        // The option may be null, as the default argument allows; the standard palette then gives
        // the colour.
        const QColor colour = (option ? option->palette : standardPalette()).color(QPalette::ButtonText);
        return ExtensionIcon(icon == SP_ToolBarHorizontalExtensionButton, colour);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace vivure::viewer
