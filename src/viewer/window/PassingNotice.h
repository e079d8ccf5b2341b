#pragma once
// A notice in the status line for a few seconds (a web site saved); then
// the line shows again what it showed before, unless something else (the
// hint of what the mouse is over) has taken its place meanwhile.
#include <QString>

class QLabel;

namespace vivure::viewer {

constexpr int kNoticeMilliseconds = 5000;

// A notice given while another is shown replaces it, for the full time.
void ShowPassingNotice(QLabel& line, const QString& text);

}  // namespace vivure::viewer
