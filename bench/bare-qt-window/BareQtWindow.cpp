// The yardstick of the first-paint benchmark: a bare QMainWindow with an
// empty QTableView that quits right after the table's first paint, as the
// viewer does with VIVURE_EXIT_AFTER_FIRST_PAINT=1.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    auto* table = new QTableView(&window);
    window.setCentralWidget(table);
    window.resize(696, 476);
    if (qEnvironmentVariableIntValue("VIVURE_EXIT_AFTER_FIRST_PAINT") == 1)
        table->viewport()->installEventFilter(new FirstPaint(&window));
    window.show();
    return QApplication::exec();
}
