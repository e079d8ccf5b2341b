#pragma once
// The one rule for exceptions in the viewer: whatever our code throws ends
// in the error box "Fehler" (HandleCurrentException), and the program goes
// on. Qt enters our code in two ways, and both lead there:
// - events (every event handler, filter, paint, drop, timer): through
//   ViewerApplication::notify, which catches around every delivery;
// - functors connected to signals: each is connected through Guarded, so
//   that no exception unwinds through Qt's signal code, which is not built
//   for it.
// Nothing else catches exceptions that are not expected.
#include <exception>
#include <utility>

class QString;

namespace vivure::viewer {

void ExceptionHandler(const QString& message);
// For the exception being handled (inside a catch block).
void HandleCurrentException();

// Every functor given to connect (or to a single-shot timer) is wrapped so.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... arguments) {
        try {
            handler(std::forward<decltype(arguments)>(arguments)...);
        } catch (...) {
            HandleCurrentException();
        }
    };
}

}  // namespace vivure::viewer
