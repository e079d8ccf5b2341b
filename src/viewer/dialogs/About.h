#pragma once
// The About box: application icon, title, version and rights notice.
#include <QDialog>

class QPushButton;

namespace vivure::viewer {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    QPushButton* OkButton() const { return ok_; }

private:
    QPushButton* ok_ = nullptr;
};

}  // namespace vivure::viewer
