#pragma once
// The page margins dialog: header and footer texts and six margins, all
// forgotten when it closes.
#include <array>

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vivure::viewer {

class TRaenderDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRaenderDlg(QWidget* parent = nullptr);

    QLineEdit* HeaderText() const { return header_; }
    QLineEdit* FooterText() const { return footer_; }
    // Top, header distance, left, right, footer distance, bottom.
    const std::array<QSpinBox*, 6>& Margins() const { return margins_; }
    QPushButton* OkButton() const { return ok_; }

private:
    QLineEdit* header_ = nullptr;
    QLineEdit* footer_ = nullptr;
    std::array<QSpinBox*, 6> margins_{};
    QPushButton* ok_ = nullptr;
};

}  // namespace vivure::viewer
