#pragma once
// Exceptions that would reach the event loop: shown in the error box, and
// the program goes on.
#include <exception>
#include <utility>

class QString;

namespace vivure::viewer {

void ExceptionHandler(const QString& message);
// For the exception being handled (inside a catch block).
void HandleCurrentException();

// Wraps a handler so that no exception leaves it into Qt's own frames.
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
