#pragma once

#include <QString>

#include <exception>

namespace kx {

// Base of every error the program reports: carries the Czech message the user sees and, for
// developers, where it was raised.
class Exception : public std::exception
{
public:
    explicit Exception(QString message, const char* file = nullptr, int line = 0);

    const QString& message() const noexcept { return fMessage; }
    const char* file() const noexcept { return fFile; }
    int line() const noexcept { return fLine; }
    const char* what() const noexcept override;

private:
    QString fMessage;
    QByteArray fWhat;
    const char* fFile;
    int fLine;
};

// A text that should be a number is not one (the run-time library's conversion error).
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Damaged compressed data.
class EZlibError : public Exception
{
public:
    using Exception::Exception;
};

// A file or store could not be read or written.
class EFileError : public Exception
{
public:
    using Exception::Exception;
};

// Cancels an operation without any message (the silent abort).
class EAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "EAbort"; }
};

} // namespace kx

#define KX_THROW(Type, msg) throw Type((msg), __FILE__, __LINE__)
