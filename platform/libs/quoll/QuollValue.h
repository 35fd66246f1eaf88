// The values of the LISP engine: nil, T, 32-bit integers, reals, strings, symbols, lists (a list
// whose last link is no list, such as the dotted pair (1 . 2), keeps that value as its tail),
// entity and selection-set names, and functions (built-in, defined by defun, or exported by an
// extension library). Values are shared and never changed once made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QuollEngine;
struct QuollValue;

// The bytes a value holds, counted against the bound of all LISP values while it lives and given
// back when it goes. A copied value starts with nothing counted, so nothing is given back twice.
class QuollCharge {
public:
    QuollCharge() = default;
    QuollCharge(const QuollCharge&) {}
    QuollCharge& operator=(const QuollCharge&) { return *this; }
    ~QuollCharge();
    // Counts the bytes; raises QuollError ("out of memory for LISP") when they would pass the bound.
    void Take(size_t bytes);

private:
    size_t m_bytes = 0;
};
using QuollPtr = std::shared_ptr<const QuollValue>;
using QuollArgs = std::vector<QuollPtr>;
using QuollBuiltin = QuollPtr (*)(QuollEngine& engine, const QuollArgs& args);

struct QuollValue {
    enum Kind {
        kNil,
        kT,
        kInt,
        kReal,
        kString,
        kSymbol,
        kList,
        kBuiltin,
        kFunction,
        kQuiet,
        kEntityName,
        kSelectionSet,
        kExternal
    };
    // An extension's exported function: no arguments, its values go through the call frame.
    using External = int (*)();

    Kind kind = kNil;
    int32_t integer = 0;
    double real = 0.0;
    // The text of a string, the upper-cased name of a symbol or function.
    std::u16string text;
    // The items of a list; the body of a defined function.
    QuollArgs items;
    // The value after the dot of a list that does not end in nil; null for a proper list.
    QuollPtr tail;
    // An entity or selection-set name: two 64-bit values, {0, id}.
    int64_t name[2] = {0, 0};
    // An extension's function and the library it belongs to.
    External external = nullptr;
    const void* library = nullptr;
    // A defined function's parameters and its locals (after "/").
    std::vector<std::u16string> parameters;
    std::vector<std::u16string> locals;
    QuollBuiltin builtin = nullptr;
    QuollCharge charge;

    bool IsNumber() const { return kind == kInt || kind == kReal; }
    bool IsFunction() const { return kind == kBuiltin || kind == kFunction || kind == kExternal; }
    double Number() const { return kind == kInt ? integer : real; }
};

// An error of reading or evaluation: the reason after "; error: ".
class QuollError : public std::runtime_error {
public:
    explicit QuollError(const std::string& reason) : std::runtime_error(reason), m_text(reason) {}
    const char* what() const noexcept override { return m_text.c_str(); }
    // Names the loaded file and the line where its form that raised the error begins. The
    // innermost file of nested loads names it; the files around it leave it so.
    void PlaceIn(const std::string& file, int line);

private:
    std::string m_text;
    bool m_placed = false;
};

// An extension library whose initialisation answered failure: the load did not happen.
class QuollInitRefused : public QuollError {
public:
    explicit QuollInitRefused(const std::string& reason) : QuollError(reason) {}
};

namespace quoll {
// The longest string and the longest list a program may make: beyond them the evaluation ends
// with "string too long" or "list too long" instead of taking the memory.
constexpr size_t kMaxStringLength = 4 * 1024 * 1024;
constexpr size_t kMaxListLength = 256 * 1024;
// The bytes that all LISP values together may hold: strings and cells made count while they live.
// Past it the evaluation ends with "out of memory for LISP" instead of taking the machine's memory.
constexpr size_t kMaxHeldBytes = 256 * 1024 * 1024;
// The longest text a value is shown as: an echo longer than the command window shows is cut.
constexpr size_t kMaxShownLength = 4096;
// The bytes held by all LISP values now.
size_t HeldBytes();
// Raises QuollError ("out of memory for LISP") when bytes more would pass kMaxHeldBytes: asked
// before a large text is built.
void CheckRoom(size_t bytes);
// Whether many bytes were made since the last call: the evaluation then asks for Escape at once,
// however few steps it took to make them.
bool TakeMadeWork();
QuollPtr Nil();
QuollPtr T();
// The value that (princ) returns: nothing is shown for it.
QuollPtr Quiet();
QuollPtr Int(int32_t value);
QuollPtr Real(double value);
QuollPtr String(std::u16string text);
QuollPtr Symbol(std::u16string name);
QuollPtr List(QuollArgs items);
// A list whose last link holds tail: a proper list when tail is nil or a list, else a dotted one.
QuollPtr List(QuollArgs items, QuollPtr tail);
// An entity name (kind kEntityName) or a selection-set name (kSelectionSet).
QuollPtr Name(QuollValue::Kind kind, const int64_t* name);
// nil for an empty list.
inline bool IsNil(const QuollPtr& value) {
    return value->kind == QuollValue::kNil || (value->kind == QuollValue::kList && value->items.empty());
}
std::string Utf8(const std::u16string& text);
} // namespace quoll
