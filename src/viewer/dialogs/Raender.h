#pragma once
// The page margins dialog: header and footer texts and six margins in
// millimetres. It opens with what it is given; the caller keeps what "OK"
// leaves.
#include <array>

#include <QDialog>

#include "output/PrintLayoutOptions.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vivure::viewer {

class TRaenderDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRaenderDlg(QWidget* parent = nullptr, const PrintMargins& margins = {},
                         const QString& headerText = QString(), const QString& footerText = QString());

    PrintMargins MarginValues() const;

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
