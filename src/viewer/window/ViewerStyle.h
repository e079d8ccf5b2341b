#pragma once
// The desktop's style, with two changes: the extension arrows of the menu
// bar and the tool bar are drawn instead of read from pictures (reading the
// first picture loads every image plugin of Qt, which would hold up the
// first paint); a group's caption sits in its frame line, so that the
// dialogs' controls, placed for such frames, stay inside them; and the
// grid's headings, whose widths are fixed, have no grip for resizing at
// their edges, so that a click anywhere on a heading sorts; and a field that
// takes no typing is drawn on the window's colour, not on the white of one
// that does (the desktop's style draws both alike).
#include <QProxyStyle>

namespace vivure::viewer {

class ViewerStyle : public QProxyStyle {
    Q_OBJECT
public:
    ViewerStyle();
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

}  // namespace vivure::viewer
