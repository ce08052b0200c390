#pragma once
// The engine's error kinds. Every message is a sentence for the user and is
// returned by what() exactly as written; kind() names the family, as it is
// shown in the registry's FAILED entries ("Kind: message").
//
// The families mirror the examiner-facing distinctions: a value the learner
// can correct (ValueError), a name that is not there (KeyError), a table that
// cannot be entered (TableError and its five kinds, which also count as value
// or key errors), a file that cannot be read (FileError, not a TableError),
// and an impossible arithmetic step (ArithmeticError) that the engine refuses
// rather than print a nan or inf.

#include <stdexcept>
#include <cstddef>
#include <string>
#include <string_view>

namespace stability {

class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& message) : std::runtime_error(message) {}
    virtual const char* kind() const noexcept { return "EngineError"; }
};

class ValueError : public virtual EngineError {
public:
    explicit ValueError(const std::string& message) : EngineError(message) {}
    const char* kind() const noexcept override { return "ValueError"; }
};

class KeyError : public virtual EngineError {
public:
    explicit KeyError(const std::string& message) : EngineError(message) {}
    const char* kind() const noexcept override { return "KeyError"; }
};

/// A division by zero or a non-finite figure, refused before it can reach a
/// working line.
class ArithmeticError : public virtual EngineError {
public:
    explicit ArithmeticError(const std::string& message) : EngineError(message) {}
    const char* kind() const noexcept override { return "ZeroDivisionError"; }
};

/// `solve` on an id no unit registered.
class NotImplementedError : public virtual EngineError {
public:
    explicit NotImplementedError(const std::string& message) : EngineError(message) {}
    const char* kind() const noexcept override { return "NotImplementedError"; }
};

/// A listed table file that cannot be opened or read.
class FileError : public virtual EngineError {
public:
    explicit FileError(const std::string& message) : EngineError(message) {}
    const char* kind() const noexcept override { return "OSError"; }
};

class TableError : public virtual EngineError {
public:
    explicit TableError(const std::string& message) : EngineError(message) {}
    const char* kind() const noexcept override { return "TableError"; }
};

class TableNotFoundError : public TableError, public KeyError {
public:
    explicit TableNotFoundError(const std::string& message)
        : EngineError(message), TableError(message), KeyError(message) {}
    const char* kind() const noexcept override { return "TableNotFoundError"; }
};

class ColumnNotFoundError : public TableError, public KeyError {
public:
    explicit ColumnNotFoundError(const std::string& message)
        : EngineError(message), TableError(message), KeyError(message) {}
    const char* kind() const noexcept override { return "ColumnNotFoundError"; }
};

class OutOfRangeError : public TableError, public ValueError {
public:
    explicit OutOfRangeError(const std::string& message)
        : EngineError(message), TableError(message), ValueError(message) {}
    const char* kind() const noexcept override { return "OutOfRangeError"; }
};

class AmbiguousEntryError : public TableError, public ValueError {
public:
    explicit AmbiguousEntryError(const std::string& message)
        : EngineError(message), TableError(message), ValueError(message) {}
    const char* kind() const noexcept override { return "AmbiguousEntryError"; }
};

class MissingDensityError : public TableError, public ValueError {
public:
    explicit MissingDensityError(const std::string& message)
        : EngineError(message), TableError(message), ValueError(message) {}
    const char* kind() const noexcept override { return "MissingDensityError"; }
};

/// The kind of any exception, for "Kind: message" texts: the engine's own
/// kind, else "Error".
const char* error_kind(const std::exception& error) noexcept;

/// A piece of file or question text as a message quotes it: at most `limit`
/// characters, cut with "..." (never inside a character), and a byte-order
/// mark written "(byte-order mark)" rather than left invisible.
std::string clip_text(std::string_view text, std::size_t limit = 80);

}  // namespace stability
