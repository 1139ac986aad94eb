#pragma once

#include <exception>
#include <string>

// Every failure of the program: a kind, named by the class, and a message in Windows-1252.
// Nothing below the application catches these; the application reports them in a box.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) { }
    const std::string& Message() const noexcept { return message_; }
    virtual const char* Kind() const noexcept = 0;  // the class name, for the last-resort report
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class EConvertError : public Exception {  // a number that cannot be read
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EConvertError"; }
};

class EFOpenError : public Exception {  // a file that cannot be opened for reading
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EFOpenError"; }
};

class EReadError : public Exception {  // a file that ends too early
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EReadError"; }
};

class EInvalidGraphic : public Exception {  // a file that is not a valid picture
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EInvalidGraphic"; }
};

class EWin32Error : public Exception {  // the system refused to make a picture
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EWin32Error"; }
};

class EInvalidOperation : public Exception {  // no drawing context for the surface
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EInvalidOperation"; }
};

class EOutOfResources : public Exception {  // a drawing resource cannot be had
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EOutOfResources"; }
};

class EOutOfMemory : public Exception {  // memory ran out
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EOutOfMemory"; }
};
