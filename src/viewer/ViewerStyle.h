#pragma once
// The desktop's style, with the extension arrows of the menu bar and the
// tool bar drawn instead of read from pictures: reading the first picture
// loads every image plugin of Qt, which would hold up the first paint.
#include <QProxyStyle>

namespace vivure::viewer {

class ViewerStyle : public QProxyStyle {
    Q_OBJECT
public:
    ViewerStyle();
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace vivure::viewer
