#pragma once
// The competition data dialog: shows the competition's settings, read-only;
// the competition never changes through it.
#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace vivure {
class Competition;
}

namespace vivure::viewer {

class TWettkampfDatenDlg : public QDialog {
    Q_OBJECT
public:
    explicit TWettkampfDatenDlg(QWidget* parent = nullptr);
    void Fill(const Competition& competition);

    QLineEdit* Edit(int number) const;  // Edit1 .. Edit5
    QButtonGroup* KindGroup() const { return kind_; }
    QButtonGroup* LanesGroup() const { return lanes_; }
    QButtonGroup* PoolLengthGroup() const { return poolLength_; }

private:
    QLineEdit* edits_[5] = {};
    QButtonGroup* kind_ = nullptr;
    QButtonGroup* lanes_ = nullptr;
    QButtonGroup* poolLength_ = nullptr;
};

// Above the last option selects the last, a negative index none.
void SelectOption(QButtonGroup& group, int index);

}  // namespace vivure::viewer
