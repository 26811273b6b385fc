#pragma once
// The library's exceptions. Each carries a message that names what failed; nothing has been
// written to the image or to disk when one is raised.

#include <stdexcept>
#include <string>

#include <QString>

namespace kx5n {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A text that should hold a number does not.
class ConvertError : public Error {
public:
    using Error::Error;
};

// A file that cannot be opened, read, created or written.
class FileError : public Error {
public:
    using Error::Error;
};

// Throws the FileError of a failed file operation, worded alike everywhere:
// "Cannot VERB WHAT 'PATH': REASON".
[[noreturn]] void ThrowFileError(const QString& verb, const QString& what, const QString& path,
                                 const QString& reason);

// The system's text for an errno value.
QString SystemErrorText(int error);

} // namespace kx5n
