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
    // Every way a user toggles a button ends here.
    void nextCheckState() override {}
};

}  // namespace vivure::viewer
