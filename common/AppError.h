#pragma once

#include <stdexcept>
#include <string>

// The one error type that reaches the user as a message box. It is thrown by handlers and caught
// only by the application's event dispatch, which shows it and lets the program go on.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

// Raised when an index points past the end of a list.
inline AppError rangeCheckError()
{
    return AppError("Range check error");
}
