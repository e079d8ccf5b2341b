/*
 * Joins the cells of a rectangle, both ends included, into tab-separated lines, fetching each text
 * through the callback; two by two cells A, B, C, D give A TAB B TAB CR LF C TAB D TAB CR LF.
 */
#include "viewer/grid/SelectionCopy.h"

namespace vivure::viewer {

QString SelectionText(const CellRect& selection, const CellTextOf& cellText) {
    QString text;
    if (selection.top < 0 || selection.left < 0) return text;
    for (int row = selection.top; row <= selection.bottom; ++row) {
        for (int column = selection.left; column <= selection.right; ++column) {
            const QString cell = cellText(row, column);
            const qsizetype end = cell.indexOf(QChar(u'\0'));
            text += end < 0 ? cell : cell.left(end);
            text += QLatin1Char('\t');
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace vivure::viewer
