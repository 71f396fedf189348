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

} // namespace platform::runtime
