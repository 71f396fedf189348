// The one base of every error the program raises itself: a number and a description, which is what the
// error protocol shows when nothing else handles it.
#pragma once

#include <QString>

#include <stdexcept>

namespace platform::runtime {

class Error : public std::runtime_error
{
public:
    Error(int number, const QString &description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }
    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The run time's own errors keep the numbers and texts the error protocol and the messages expect.

// A bad argument: a negative number of decimals, a format name nobody knows.
class InvalidProcedureCall : public Error
{
public:
    static constexpr int Number = 5;
    InvalidProcedureCall() : Error(Number, QStringLiteral("Invalid procedure call or argument")) {}
};

// A value left the range of its type (money, 16- or 32-bit integers): always an error, never a wrap.
class OverflowError : public Error
{
public:
    static constexpr int Number = 6;
    OverflowError() : Error(Number, QStringLiteral("Overflow")) {}
};

// Never an infinity, which would print as "inf" on a statement.
class DivisionByZero : public Error
{
public:
    static constexpr int Number = 11;
    DivisionByZero() : Error(Number, QStringLiteral("Division by zero")) {}
};

// Text that does not read as a number or a date was converted to one.
class TypeMismatch : public Error
{
public:
    static constexpr int Number = 13;
    TypeMismatch() : Error(Number, QStringLiteral("Type mismatch")) {}
};

} // namespace platform::runtime
