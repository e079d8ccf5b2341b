/*
 * Turns typing in a text field into searchChanged signals and filters nothing itself. The bar
 * starts hidden; Open shows it and Close empties it, which by way of textChanged also withdraws
 * the search.
 */
#include "viewer/grid/SearchBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include "viewer/dialogs/DialogSupport.h"
#include "viewer/window/ExceptionHandler.h"
#include "viewer/window/HintTracker.h"

namespace vivure::viewer {

SearchBar::SearchBar(QWidget* parent) : QWidget(parent), field_(new QLineEdit(this)) {
    NameControl(this, QStringLiteral("SearchBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QStringLiteral("&Suchen:"), this);
    // The label's mnemonic, Alt+S, moves the focus to the field.
    label->setBuddy(field_);
    NameControl(field_, QStringLiteral("SearchField"));
    field_->setPlaceholderText(QStringLiteral("Name, Vorname oder Gliederung"));
    SetHint(field_, QStringLiteral("Nur die Teilnehmer zeigen, deren Name, Vorname oder Gliederung den Text enthält"));
    layout->addWidget(label);
    layout->addWidget(field_, 1);
    connect(field_, &QLineEdit::textChanged, this, Guarded([this](const QString& text) { emit searchChanged(text); }));
    // Only while the bar is shown (a hidden widget's shortcuts do not fire).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("SearchCloseShortcut"));
    // Window-wide, so Escape also closes the bar while the focus is in the grid.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, Guarded([this] { Close(); }));
    hide();
}

void SearchBar::Open() {
    // Its icon loads the style's pictures and Qt's image plugins: not at every start.
    field_->setClearButtonEnabled(true);
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

// Clearing comes first: if there was text, searchChanged goes out with an empty one before closed.
// An already empty field sends only closed.
void SearchBar::Close() {
    field_->clear();
    hide();
    emit closed();
}

QString SearchBar::Text() const { return field_->text(); }

}  // namespace vivure::viewer
