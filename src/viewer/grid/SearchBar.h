#pragma once
// The search field above the grid (Ctrl+F): while it is open, the grid shows
// only the participants whose name, first name or branch hold its text.
// Escape closes it, which shows every row again.
#include <QWidget>

class QLineEdit;

namespace vivure::viewer {

class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent = nullptr);

    // Shows the field with its text selected, ready for typing.
    void Open();
    // Empties and hides the field.
    void Close();
    QLineEdit* Field() const { return field_; }
    QString Text() const;

signals:
    void searchChanged(const QString& text);
    void closed();

private:
    QLineEdit* field_;
};

}  // namespace vivure::viewer
