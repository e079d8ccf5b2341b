#pragma once
// An option button that shows a choice but cannot be changed by the user:
// neither a click, nor the space bar, nor its access key, nor the arrow keys
// of its group change it. The program sets it with setChecked.
#include <QRadioButton>

namespace vivure::viewer {

class ReadOnlyOption : public QRadioButton {
    Q_OBJECT
public:
    ReadOnlyOption(const QString& text, QWidget* parent);

protected:
    // Every way a user toggles a button ends here, with the button unchecked
    // (a checked one in an exclusive group is never toggled by a user). The
    // group itself unchecks the former choice through here as well, when
    // the program checks another: that must still happen.
    void nextCheckState() override {
        if (isChecked()) setChecked(false);
    }
};

}  // namespace vivure::viewer
