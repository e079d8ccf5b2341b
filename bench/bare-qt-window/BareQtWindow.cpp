// The yardstick of the first-paint benchmark: a bare QMainWindow with an
// empty QTableView that quits right after the table's first paint, as the
// viewer does with VIVURE_EXIT_AFTER_FIRST_PAINT=1, and prints the moment as
// the viewer does.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("first paint: %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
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
