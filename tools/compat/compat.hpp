// tools/compat/compat.hpp: one entry of the compatibility page, as the examples
// beside each subsystem's mends describe it.
//
// Every mend's source carries, next to the predicate that bounds its literal
// region, a tag line the page generator collects:
//
//   // compat <id>: <Export>[, <Export>...] | <region, in the exports' own arguments> | <why, one line>
//
// e.g.  // compat BinoCDF.coefficients: BinoPDF, BinoCDF | n > 33 | from n = 34 on the middle 32-bit coefficients wrap negative
//
// and one Example with the same id (tools/compat/examples/<subsystem>.cpp) shows
// it with a single call.  The generator fails when a tag has no example, an
// example has no tag, the predicate calls the example's arguments literal, or
// the library and the literal model give the same text.
#ifndef CALVORA_TOOLS_COMPAT_COMPAT_HPP
#define CALVORA_TOOLS_COMPAT_COMPAT_HPP

#include <functional>
#include <string>
#include <vector>

namespace compat {

struct Example {
    std::string id;    // the tag's id, e.g. "BinoCDF.coefficients"
    std::string call;  // the call as a user writes it, e.g. "BinoCDF(40, 100, 0.3)"
    // The mend's own predicate at the example's arguments; must be false there.
    std::function<bool()> in_literal_region;
    // The library's result for the call (through the export), as text.
    std::function<std::string()> ours;
    // The literal reference model's result for the call, as text.  Empty where the
    // literal algorithm cannot be run (undefined behaviour, a trap, a hang); then
    // literal_note says what it does, e.g. "divides by zero: the process stops".
    std::function<std::string()> literal;
    std::string literal_note;
    // The true value, written out from a high-precision evaluation (17 significant
    // digits or exact), or "" where the call has no single true value.
    std::string reference;
};

// The text of a double as the page shows it: shortest round-trip form ("%.17g"
// trimmed), "inf", "-inf", "nan".
std::string Num(double v);

// Every subsystem's examples file defines one function returning its list and
// adds it to the table in tools/compat/examples/all.cpp.
using ExampleList = std::vector<Example>;

}  // namespace compat

#endif
