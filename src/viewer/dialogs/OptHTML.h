/*
 * Declares a dialog whose choices leave it in one piece through Settings. The accessors hand out
 * the controls themselves, so a caller can read or set each one, and Settings sees such changes
 * because it reads the controls on each call.
 */
#pragma once
// The HTML options dialog, shown before every HTML export with its defaults.
#include <QDialog>

#include "output/ExportOptions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vivure::viewer {

class TOptHTMLDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOptHTMLDlg(QWidget* parent = nullptr);
    // The choices as export settings: model texts, cut to 255 characters.
    HtmlExportSettings Settings() const;
    void BrowseButtonClick();

    QRadioButton* TableForm() const { return tableForm_; }
    QRadioButton* TextForm() const { return textForm_; }
    QCheckBox* JumpTargets() const { return jumpTargets_; }
    QCheckBox* WithDisciplines() const { return withDisciplines_; }
    QComboBox* Colour() const { return colour_; }
    QLineEdit* Picture() const { return picture_; }
    QPushButton* BrowseButton() const { return browse_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    // Filled by the constructor and not replaced afterwards, so the accessors give the same
    // controls for the life of the dialog.
    QRadioButton* tableForm_ = nullptr;
    QRadioButton* textForm_ = nullptr;
    QCheckBox* jumpTargets_ = nullptr;
    QCheckBox* withDisciplines_ = nullptr;
    QComboBox* colour_ = nullptr;
    QLineEdit* picture_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace vivure::viewer
