// tools/cli/host.cpp: library loading, number reading and printing, and the
// generic caller that turns command-line words into an export's arguments
#include "host.hpp"
#include "compat_table.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "export_families.hpp"
#include "calvora/complex.h"
#include "calvora/elementary.h"
#include "calvora/machine.h"

namespace cli {

using exports_table::Export;
using exports_table::Kind;
using exports_table::Value;

namespace {

// The directory part of the path the running executable was started from, through Linux's /proc
// link. Empty when the link cannot be read or holds no slash; OpenLibrary then skips the two
// places it derives from it.
std::string ProgramDir() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    // readlink writes no terminating NUL, so the length it returns bounds the string.
    std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// Loads a library and stores in *where the path that worked; *where is left alone on failure,
// which is reported by RunError and not by a null result. An explicit path is tried alone, with no
// fall-back. Otherwise three places are searched in order: the program's own directory, the
// library directory relative to it, and the configured install directory.
void *OpenLibrary(const std::string &base, const std::string &explicit_path, std::string *where) {
    std::vector<std::string> tried;
    auto attempt = [&](const std::string &path) -> void * {
        // RTLD_NOW makes a library with unresolved functions fail here and not in the middle of a
        // call; RTLD_LOCAL keeps its symbols from serving libraries loaded later.
        void *h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (h) {
            *where = path;
        } else {
            // dlerror clears its message when read, so it is taken once, straight after the failed
            // dlopen. The path stands in when there is no message.
            const char *why = dlerror();
            tried.push_back(why ? why : path);
        }
        return h;
    };
    if (!explicit_path.empty()) {
        if (void *h = attempt(explicit_path)) return h;
        // tried cannot be empty here, because the failed attempt has just added its reason.
        throw RunError("cannot load " + explicit_path + ": " + tried.back());
    }
    const std::string soname = "lib" + base + ".so." CLI_LIB_SOVERSION;
    const std::string devname = "lib" + base + ".so";
    std::vector<std::string> dirs;
    const std::string here = ProgramDir();
    if (!here.empty()) {
        dirs.push_back(here);
        dirs.push_back(here + "/../" CLI_INSTALL_LIBDIR);   // a relocated install
    }
    dirs.push_back(CLI_INSTALL_FULL_LIBDIR);
    // The directory is the outer loop: both file names are tried in a nearer directory before a
    // farther one is looked at. Within a directory the name with the version suffix goes first.
    for (const std::string &d : dirs)
        for (const std::string &file : {soname, devname})
            if (void *h = attempt(d + "/" + file)) return h;
    std::string msg = "cannot find lib" + base + ".so next to the program or in " CLI_INSTALL_FULL_LIBDIR
                      " (use --lib PATH)";
    throw RunError(msg);
}

// The address comes back untyped, so the caller must cast it or pass it on with the matching
// signature. A null address counts as a missing export and throws; callers need not test the
// result.
void *Resolve(void *library, const char *name, const std::string &where) {
    dlerror();
    void *fn = dlsym(library, name);
    if (!fn) throw RunError(std::string("the library ") + where + " has no export " + name);
    return fn;
}

std::string FormatDouble(double v, int digits) {
    // to_chars writes a NaN with its sign bit ("-nan" for 0/0 on x86); a NaN has no sign to speak of
    if (std::isnan(v)) return "nan";
    // 64 characters hold the longest text for up to 17 digits, such as -1.2345678901234567e-308
    // with its 24.
    char buf[64];
    // With digits above 0 the value is rounded to that many significant digits, so 2/3 with 3
    // gives 0.667. With 0 or less to_chars writes the shortest text that reads back as the same
    // double.
    std::to_chars_result r = digits > 0 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits)
                                        : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

namespace {

// Something must follow the x. A bare "0x" is thus handled as decimal, where reading stops at the
// x and the word is refused as no number.
bool IsHexPrefix(std::string_view body) {
    return body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
}

// Splits an optional sign off text; false when a second sign follows.
bool TakeSign(std::string_view *text, bool *negative) {
    *negative = false;
    // At most one sign is taken off. from_chars accepts a minus of its own but no plus, so the
    // sign is handled here and a second one is refused by the result; otherwise "--5" would read
    // as 5. A lone "-" leaves nothing and is refused too.
    if (!text->empty() && ((*text)[0] == '+' || (*text)[0] == '-')) {
        *negative = (*text)[0] == '-';
        text->remove_prefix(1);
    }
    return !text->empty() && (*text)[0] != '+' && (*text)[0] != '-';
}

}  // namespace

// Reads the whole word as a decimal or hexadecimal double, inf and nan included, independent of
// the locale. *out is written for Parsed::Ok alone; a caller must not use it after any other
// result.
Parsed ReadDouble(std::string_view text, double *out) {
    bool negative;
    std::string_view body = text;
    if (!TakeSign(&body, &negative)) return Parsed::NotANumber;
    const bool hex = IsHexPrefix(body);
    if (hex) {
        // from_chars in hexadecimal format expects no 0x prefix, and it would accept a minus after
        // it, so "0x-1" has to be turned away by hand.
        body.remove_prefix(2);
        if (body.empty() || body[0] == '-' || body[0] == '+') return Parsed::NotANumber;
    }
    double v = 0;
    const std::from_chars_result r = std::from_chars(body.data(), body.data() + body.size(), v,
                                                     hex ? std::chars_format::hex : std::chars_format::general);
    // Trailing characters are tested before the range. "1e999x" is therefore no number, while
    // "1e999" is a number out of range.
    if (r.ptr != body.data() + body.size()) return Parsed::NotANumber;
    // a literal whose value overflows to infinity or underflows to zero: the
    // reader would hand the export another number than the one written
    if (r.ec == std::errc::result_out_of_range) return Parsed::OutOfRange;
    if (r.ec != std::errc()) return Parsed::NotANumber;
    *out = negative ? -v : v;
    return Parsed::Ok;
}

bool ParseDouble(std::string_view text, double *out) { return ReadDouble(text, out) == Parsed::Ok; }

namespace {

// The significand of body as a digit string in base 2 (hexadecimal: four a digit) or
// 10, and the exponent of the radix its point adds; *end is where the exponent mark
// stands (or the end).  False for a character that is no digit.
bool ReadSignificand(std::string_view body, bool hex, std::string *digits, int64_t *exponent, size_t *end) {
    // The mark is p for hexadecimal because e is a digit there: 0x1e2 is 482, whereas 1e2 is 100.
    // Subtracting 32 from the letter gives its capital.
    const char exp_mark = hex ? 'p' : 'e';
    bool point = false;
    size_t k = 0;
    for (; k < body.size(); ++k) {
        const char c = body[k];
        // A second point would pass here. ReadWhole calls ReadDouble first and refuses such a
        // word, so this loop can count on at most one.
        if (c == '.') { point = true; continue; }
        if (c == exp_mark || c == exp_mark - 32) break;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        if (hex) {
            // One hexadecimal digit becomes four binary ones, high bit first: A adds "1010". Each
            // such digit after the point lowers the binary exponent by 4, so 0x1.8 gives the
            // digits 00011000 with exponent -4.
            for (int b = 3; b >= 0; --b) *digits += static_cast<char>('0' + ((d >> b) & 1));
            if (point) *exponent -= 4;
        } else {
            *digits += c;
            if (point) *exponent -= 1;
        }
    }
    *end = k;
    return true;
}

// The exponent after the mark: an optionally signed run of digits.
bool ReadExponentPart(std::string_view e, int64_t *value) {
    bool eneg = false;
    if (!e.empty() && (e[0] == '+' || e[0] == '-')) { eneg = e[0] == '-'; e.remove_prefix(1); }
    int64_t ev = 0;
    for (char c : e) {
        if (c < '0' || c > '9') return false;
        // The cap keeps the multiplication from overflowing on a long run of digits. A capped
        // exponent still leads to the same answer, as 2^40 is far past the limits WholeFromDigits
        // tests.
        ev = std::min<int64_t>(ev * 10 + (c - '0'), int64_t{1} << 40);   // far beyond any whole number here
    }
    *value = eneg ? -ev : ev;
    return true;
}

// digits * radix^exponent as a whole number, exactly.
Parsed WholeFromDigits(std::string digits, int64_t exponent, bool hex, uint64_t *magnitude) {
    const size_t first = digits.find_first_not_of('0');
    // Zero is settled before the exponent is looked at, so 0e999 is 0 and not out of range. After
    // the erase the first digit is not 0, which the tests below rely on.
    if (first == std::string::npos) { *magnitude = 0; return Parsed::Ok; }
    digits.erase(0, first);
    if (exponent < 0) {
        // A negative exponent takes that many digits off the end, and the number is whole just
        // when they are all zeros. 2.50e1 arrives as 250 with exponent -1 and becomes 25; 2.5
        // arrives as 25 with -1 and would lose its 5. Dropping every digit would lose the nonzero
        // first one, so that is not whole either.
        const uint64_t drop = static_cast<uint64_t>(-exponent);
        if (drop >= digits.size()) return Parsed::NotWhole;
        if (digits.find_first_not_of('0', digits.size() - drop) != std::string::npos) return Parsed::NotWhole;
        digits.resize(digits.size() - drop);
    } else {
        // A nonzero number times 2^65 or 10^65 cannot fit 64 bits. Answering here also keeps
        // append from building a string as long as a huge exponent asks for; smaller exponents
        // that overflow are caught by from_chars below.
        if (static_cast<uint64_t>(exponent) > 64) return Parsed::OutOfRange;
        digits.append(static_cast<size_t>(exponent), '0');
    }
    uint64_t v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 2 : 10);
    if (r.ec == std::errc::result_out_of_range) return Parsed::OutOfRange;
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return Parsed::NotANumber;
    *magnitude = v;
    return Parsed::Ok;
}

}  // namespace

// Splits a word into its sign and exact 64-bit magnitude; ReadInteger and ReadUnsigned apply their
// ranges to it. ReadDouble first checks the spelling, then the digits are read again as text so
// that no rounding enters. 0x1p4 becomes the binary digits 1 with exponent 4, extended to 10000,
// which is 16.
Parsed ReadWhole(std::string_view text, bool *negative, uint64_t *magnitude) {
    std::string_view body = text;
    if (!TakeSign(&body, negative)) return Parsed::NotANumber;
    double check;
    // OutOfRange is let through on purpose: the digits decide what it means. 1e400 then ends as
    // OutOfRange, but 1e-400 as NotWhole.
    const Parsed as_double = ReadDouble(text, &check);
    if (as_double == Parsed::NotANumber) return Parsed::NotANumber;
    // Without this test the i of inf would fail as a digit, and the word would be reported as no
    // number instead of as not whole.
    if (as_double == Parsed::Ok && !std::isfinite(check)) return Parsed::NotWhole;   // inf, nan
    // The value exactly as written, digits * base^-fraction * radix^exponent,
    // as a digit string in base 2 (hexadecimal) or 10 (decimal): a rounded
    // double would make 9007199254740993 even.
    const bool hex = IsHexPrefix(body);
    if (hex) body.remove_prefix(2);
    std::string digits;
    int64_t exponent = 0;   // of the radix: 2 for hexadecimal, 10 for decimal
    size_t mark = 0;
    if (!ReadSignificand(body, hex, &digits, &exponent, &mark)) return Parsed::NotANumber;
    if (mark < body.size()) {
        int64_t ev = 0;
        if (!ReadExponentPart(body.substr(mark + 1), &ev)) return Parsed::NotANumber;
        // The written exponent joins the one the point caused: 1.25e2 has -2 from its two decimals
        // and +2 from the mark, so 125 stays as it is.
        exponent += ev;
    }
    return WholeFromDigits(std::move(digits), exponent, hex, magnitude);
}

// Reads a whole number within lo to hi, both included, in any spelling ReadWhole accepts. *out is
// set for Parsed::Ok alone.
Parsed ReadInteger(std::string_view text, int64_t lo, int64_t hi, int64_t *out) {
    bool negative;
    uint64_t m;
    const Parsed p = ReadWhole(text, &negative, &m);
    if (p != Parsed::Ok) return p;
    // -2^63 has a magnitude one beyond the largest positive value
    if (negative ? m > uint64_t{1} << 63 : m > static_cast<uint64_t>(INT64_MAX)) return Parsed::OutOfRange;
    // The negation is done in unsigned arithmetic, where it wraps and cannot overflow. For a
    // magnitude of 2^63 it gives 2^63 again, which converts to INT64_MIN; negating a signed value
    // could not reach that.
    const int64_t v = negative ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m);
    if (v < lo || v > hi) return Parsed::OutOfRange;
    *out = v;
    return Parsed::Ok;
}

Parsed ReadUnsigned(std::string_view text, uint64_t *out) {
    bool negative;
    uint64_t m;
    const Parsed p = ReadWhole(text, &negative, &m);
    if (p != Parsed::Ok) return p;
    // A minus sign is refused unless the magnitude is 0, so "-0" reads as 0.
    if (negative && m != 0) return Parsed::OutOfRange;
    *out = m;
    return Parsed::Ok;
}

// The strict reader for options: plain decimal digits, without the hexadecimal, point or exponent
// forms ReadInteger takes. from_chars knows no plus sign, so one is removed first. *out stays
// unchanged when the result is false.
bool ParseInt(std::string_view text, int64_t lo, int64_t hi, int64_t *out) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty() || text[0] == '+') return false;
    int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Why a word ReadDouble called OutOfRange cannot be read: "out of range: ...".
std::string OutOfRange(std::string_view word) {
    const std::string text(word);
    // ReadDouble does not say in which direction the word left the range. strtod does: it returns
    // infinity for an overflow and zero or a tiny value for an underflow.
    const double v = std::strtod(text.c_str(), nullptr);
    if (std::isinf(v)) return "out of range: beyond the largest double, 1.7976931348623157e308";
    return "out of range: not 0, yet so small that it would read as 0 (the smallest double is 4.9e-324)";
}

// Puts a word in quotes for a message, with control characters written as \x and two hexadecimal
// digits, so a tab shows as \x09 and cannot disturb the terminal. Bytes from 0x80 up pass
// unchanged, which keeps UTF-8 text readable.
std::string Quote(std::string_view word) {
    std::string q = "'";
    // The loop variable is unsigned because a plain char may be negative, and every byte above
    // 0x7f would then pass the test for being below 0x20.
    for (unsigned char c : word) {
        if (c < 0x20 || c == 0x7f) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            q += esc;
        } else {
            q += static_cast<char>(c);
        }
    }
    return q + "'";
}

// Reads blank-separated numbers to the end of the stream; an empty stream gives an empty vector.
// The first bad word throws UsageError, so no partial sample is returned.
std::vector<double> ReadNumbers(std::istream &in, const char *what) {
    std::vector<double> values;
    std::string word;
    while (in >> word) {
        // Each earlier word added exactly one value, so the count of values plus one is the
        // position of this word.
        const std::string where = " (word " + std::to_string(values.size() + 1) + " of standard input)";
        if (word.find('\0') != std::string::npos)
            throw UsageError(std::string(what) + ": standard input holds a NUL byte, in " + Quote(word) + where +
                             ": a sample is text, numbers separated by blanks or line ends");
        double v;
        switch (ReadDouble(word, &v)) {
        case Parsed::Ok: break;
        case Parsed::OutOfRange:
            throw UsageError(std::string(what) + ": " + Quote(word) + where + " is " + OutOfRange(word));
        default: throw UsageError(std::string(what) + ": " + Quote(word) + where + " is not a number");
        }
        values.push_back(v);
    }
    return values;
}

namespace {

// Changes ASCII letters alone, so the result does not depend on the locale.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char &c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Counts the fewest insertions, deletions and replacements that turn a into b, with one row of the
// usual table kept in memory. "sim" to "sin" is 1, "sin" to "sinh" also 1.
size_t EditDistance(const std::string &a, const std::string &b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // diag keeps the cell up and to the left, which the single row has already overwritten by
        // the time it is needed; up saves the present cell for the next column.
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

}  // namespace

// Returns up to three candidates near name, nearest first, compared without regard to case but
// returned in their own spelling. The result is empty when nothing is close enough.
std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string> &candidates) {
    const std::string key = Lower(name);
    std::vector<std::pair<size_t, std::string>> scored;
    for (const std::string &c : candidates) {
        const std::string lc = Lower(c);
        size_t d = EditDistance(key, lc);
        // a name that starts with what was typed is near, however short the typing
        if (key.size() >= 2 && lc.compare(0, key.size(), key) == 0) d = std::min<size_t>(d, 1);
        scored.emplace_back(d, c);
    }
    // The stable sort leaves candidates at equal distance in the order they were given, so the
    // same typing gives the same suggestions.
    std::stable_sort(scored.begin(), scored.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    // Longer names tolerate more slips: a name of up to 5 letters allows a distance of 2, one of
    // 10 letters allows 5. As the list is sorted, the first entry beyond the limit ends the
    // search.
    const size_t limit = std::max<size_t>(2, key.size() / 2);
    std::vector<std::string> out;
    for (const auto &[d, c] : scored) {
        if (out.size() == 3 || d > limit) break;
        out.push_back(c);
    }
    return out;
}

// Gives pointers into the static table, not copies. The loop must therefore go by reference; the
// address of a loop copy would dangle.
std::vector<const Export *> ExportsOf(const char *lib) {
    std::vector<const Export *> out;
    for (const Export &e : exports_table::kExports)
        if (std::strcmp(e.lib, lib) == 0) out.push_back(&e);
    return out;
}

// The match is exact, capitals included. Null means no such export, and callers follow it with
// UnknownName for the message.
const Export *FindExport(const char *lib, std::string_view name) {
    for (const Export *e : ExportsOf(lib))
        if (name == e->name) return e;
    return nullptr;
}

// Ends in a UsageError in all cases, so nothing after a call to it runs. Three near names are
// joined as "A, B or C".
void UnknownName(const char *lib, std::string_view name) {
    std::vector<std::string> names;
    for (const Export *e : ExportsOf(lib)) names.emplace_back(e->name);
    const std::vector<std::string> near = NearestNames(name, names);
    std::string msg = "unknown export '" + std::string(name) + "'";
    if (!near.empty()) {
        msg += "; did you mean ";
        for (size_t i = 0; i < near.size(); ++i) msg += (i ? (i + 1 == near.size() ? " or " : ", ") : "") + near[i];
        msg += "?";
    }
    msg += std::string(" ('") + lib + " list' shows them all)";
    throw UsageError(msg);
}

namespace {

// The C spelling of a type for Signature. Pointer types end in a star, and Signature relies on
// that to leave out the blank before the name.
const char *KindText(Kind k) {
    switch (k) {
    case Kind::Void: return "void";
    case Kind::Double: return "double";
    case Kind::Float: return "float";
    case Kind::Int8: return "int8_t";
    case Kind::Int32: return "int32_t";
    case Kind::UInt32: return "uint32_t";
    case Kind::Int64: return "int64_t";
    case Kind::UInt64: return "uint64_t";
    case Kind::DoublePtr: return "double *";
    case Kind::ConstDoublePtr: return "const double *";
    case Kind::Int32Ptr: return "int32_t *";
    case Kind::Int64Ptr: return "int64_t *";
    case Kind::CharPtr: return "char *";
    case Kind::ConstCharPtr: return "const char *";
    case Kind::ComplexPtr: return "Complex *";
    case Kind::ConstComplexPtr: return "const Complex *";
    case Kind::DmsAnglePtr: return "DmsAngle *";
    case Kind::ConstDmsAnglePtr: return "const DmsAngle *";
    case Kind::MachineParamsPtr: return "MachineParams *";
    }
    return "?";
}

// What each parameter is for the command line.
enum class Role {
    Number,        // a double, float or integer from one word
    Text,          // a text from one word
    InOut,         // a double or int32 given in one word, printed after the call
    OutInt32,      // an int32 the export writes
    Sample,        // the values of a sample, from the remaining words or stdin
    Count,         // the count of the sample
    OutInt64Array, // Primes, Fctr, CFrac
    OutRat,        // Rat's numerator and denominator
    OutText,       // the text buffer of Bin, Oct, Hex
    InComplex, OutComplex, InDms, OutDms, OutMachine,
};

// In the table a room counted by another argument marks a sample; the parameter's type alone
// cannot tell it from a pointer to a single double.
bool IsSample(const Export &e, int i) { return e.rooms[i].rule == exports_table::RoomRule::Count; }

bool HasSample(const Export &e) {
    for (int i = 0; i < e.nparams; ++i)
        if (IsSample(e, i)) return true;
    return false;
}

// The count of the sample: the argument its room is counted in.
bool IsSampleCount(const Export &e, int i) {
    // rooms[j].arg is the index of the parameter that counts sample j. Such a parameter takes no
    // word from the user, as ReadArguments fills it from the sample's size.
    for (int j = 0; j < e.nparams; ++j)
        if (IsSample(e, j) && e.rooms[j].arg == i) return true;
    return false;
}

// Derives from the type, direction and room in the table how the command line treats parameter i.
// Usage, CheckWordCount, ReadArguments, SizeOutputs and OutputLines all ask here, so a new kind of
// parameter has to be given its role here and handled in each of them.
Role RoleOf(const Export &e, int i) {
    const Kind k = e.params[i];
    const bool out = e.dirs[i] == exports_table::Dir::Out;
    // This comes before the switch because a sample is also a double pointer and would otherwise
    // be taken for a single value to read and print back.
    if (IsSample(e, i)) return Role::Sample;
    switch (k) {
    case Kind::Double: case Kind::Float: case Kind::Int32: case Kind::UInt32: case Kind::Int64:
        return Role::Number;
    case Kind::UInt64: return IsSampleCount(e, i) ? Role::Count : Role::Number;
    case Kind::ConstCharPtr: return Role::Text;
    case Kind::CharPtr: return Role::OutText;
    case Kind::DoublePtr: case Kind::ConstDoublePtr: return Role::InOut;
    case Kind::Int32Ptr:
        if (!out) return Role::InOut;
        // Both are int32 outputs; a room factor above 1 tells the fraction, written as an array,
        // from a single integer.
        return e.rooms[i].k > 1 ? Role::OutRat : Role::OutInt32;
    case Kind::Int64Ptr: return Role::OutInt64Array;
    case Kind::ConstComplexPtr: return Role::InComplex;
    case Kind::ComplexPtr: return Role::OutComplex;
    case Kind::ConstDmsAnglePtr: return Role::InDms;
    case Kind::DmsAnglePtr: return Role::OutDms;
    case Kind::MachineParamsPtr: return Role::OutMachine;
    case Kind::Void: case Kind::Int8: break;
    }
    return Role::Number;
}

// These must be exactly the roles for which ReadArguments consumes a word. CheckWordCount counts
// with this function, and that count is what keeps the word index there within args.
bool TakesWord(Role r) {
    return r == Role::Number || r == Role::Text || r == Role::InOut || r == Role::InComplex || r == Role::InDms;
}

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

}  // namespace

// The C declaration of an export. ListExports cuts this text apart again at the first parenthesis,
// so its shape must stay return type, name, then the parameter list.
std::string Signature(const Export &e) {
    std::string s = KindText(e.ret);
    if (s.back() != '*') s += ' ';
    s += e.name;
    s += '(';
    for (int i = 0; i < e.nparams; ++i) {
        if (i) s += ", ";
        std::string k = KindText(e.params[i]);
        s += k;
        if (k.back() != '*') s += ' ';
        s += e.param_names[i];
    }
    s += ')';
    return s;
}

// The words to type after the export's name, in parameter order, with the sample moved to the end
// whatever its place in the declaration. Empty for an export that takes none.
std::string Usage(const Export &e) {
    std::string s;
    for (int i = 0; i < e.nparams; ++i) {
        const Role r = RoleOf(e, i);
        std::string w;
        if (r == Role::InComplex) w = Upper(e.param_names[i]) + "=RE,IM";
        else if (r == Role::InDms) w = "DEG,MIN,SEC,MS";
        else if (r == Role::Sample) continue;   // the sample comes last
        else if (TakesWord(r)) w = Upper(e.param_names[i]);
        else continue;
        if (!s.empty()) s += ' ';
        s += w;
    }
    if (HasSample(e)) s += std::string(s.empty() ? "" : " ") + (e.paired ? "--x X... --y Y... | -" : "VALUE... | -");
    return s;
}

namespace {

// Being noreturn lets the readers below end in a call to it without a return value.
[[noreturn]] void Bad(const Export &e, const std::string &what) { throw UsageError(std::string(e.name) + ": " + what); }

// "(argument x)", or what else the word is, for the messages below.
std::string Of(const char *pname) { return std::string(" (argument ") + pname + ")"; }

double WordDouble(const Export &e, const char *pname, const std::string &w) {
    double v;
    switch (ReadDouble(w, &v)) {
    case Parsed::Ok: return v;
    case Parsed::OutOfRange: Bad(e, Quote(w) + " is " + OutOfRange(w) + Of(pname));
    default: Bad(e, Quote(w) + " is not a number" + Of(pname));
    }
}

float WordFloat(const Export &e, const char *pname, const std::string &w) {
    // The word is read as a double and then narrowed, so the range is tested a second time. 1e39
    // is a fine double but becomes infinity as a float, and 1e-46 becomes 0; both are refused,
    // while a written inf or 0 passes.
    const double v = WordDouble(e, pname, w);
    const float f = static_cast<float>(v);
    if ((std::isinf(f) && !std::isinf(v)) || (f == 0 && v != 0))
        Bad(e, Quote(w) + (f == 0 ? " is out of range: not 0, yet so small that it would read as 0 (the smallest float is 1.4e-45)"
                                  : " is out of range: beyond the largest float, 3.4028235e38") + Of(pname));
    return f;
}

// Any spelling of a whole number: 255, 0xFF, 2.0, 1e1, 0x1p4.
int64_t WordInt(const Export &e, const char *pname, const std::string &w, int64_t lo, int64_t hi, const char *width) {
    // width is just wording for the message; lo and hi set the range. The switch keeps "not whole"
    // and "outside the range" apart so that 2.5 and 3000000000 get different explanations.
    int64_t v = 0;
    switch (ReadInteger(w, lo, hi, &v)) {
    case Parsed::Ok: return v;
    case Parsed::OutOfRange: Bad(e, Quote(w) + " is outside the " + width + " range" + Of(pname));
    case Parsed::NotWhole: Bad(e, Quote(w) + " is not a whole number" + Of(pname));
    case Parsed::NotANumber: break;
    }
    Bad(e, Quote(w) + " is not a number" + Of(pname));
}

uint64_t WordUnsigned(const Export &e, const char *pname, const std::string &w) {
    uint64_t v = 0;
    switch (ReadUnsigned(w, &v)) {
    case Parsed::Ok: return v;
    case Parsed::OutOfRange: Bad(e, Quote(w) + " is outside the unsigned 64-bit range" + Of(pname));
    case Parsed::NotWhole: Bad(e, Quote(w) + " is not a whole number" + Of(pname));
    case Parsed::NotANumber: break;
    }
    Bad(e, Quote(w) + " is not a number" + Of(pname));
}

// Empty parts are kept: "3,,4" gives three parts and "" gives one. The number readers refuse an
// empty part, so a stray comma is reported and not skipped.
std::vector<std::string> SplitCommas(const std::string &w) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = w.find(',', start);
        // At the last part comma is npos, and the length computed from it runs past the end;
        // substr cuts it to what is left.
        parts.push_back(w.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// RE,IM or RE alone, in which case the imaginary part stays 0: "3" is 3 + 0i. A part out of range
// is quoted by itself within the whole word, so the message shows which one it is.
Complex ParseComplex(const Export &e, const char *pname, const std::string &w) {
    const std::vector<std::string> parts = SplitCommas(w);
    if (parts.size() > 2) Bad(e, Quote(w) + " is not a complex number RE,IM" + Of(pname));
    double re = 0, im = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        const Parsed p = ReadDouble(parts[k], k == 0 ? &re : &im);
        if (p == Parsed::OutOfRange) Bad(e, Quote(parts[k]) + " in " + Quote(w) + " is " + OutOfRange(parts[k]) + Of(pname));
        if (p != Parsed::Ok) Bad(e, Quote(w) + " is not a complex number RE,IM" + Of(pname));
    }
    return Complex{re, im};
}

DmsAngle ParseDms(const Export &e, const char *pname, const std::string &w) {
    const std::vector<std::string> parts = SplitCommas(w);
    if (parts.size() > 4) Bad(e, Quote(w) + " is not an angle DEG,MIN,SEC,MS" + Of(pname));
    // Value initialisation sets the parts left out to 0, so "30,15" is 30 degrees 15 minutes.
    // Beyond the 32-bit range there is no limit here: 75 minutes reach the export as written.
    DmsAngle a{};
    int32_t *ints[3] = {&a.degrees, &a.minutes, &a.seconds};
    for (size_t i = 0; i < parts.size() && i < 3; ++i) {
        int64_t v;
        if (ReadInteger(parts[i], INT32_MIN, INT32_MAX, &v) != Parsed::Ok)
            Bad(e, Quote(w) + " is not an angle DEG,MIN,SEC,MS: degrees, minutes and seconds are whole numbers"
                              " in the 32-bit range");
        *ints[i] = static_cast<int32_t>(v);
    }
    if (parts.size() == 4 && ReadDouble(parts[3], &a.milliseconds) != Parsed::Ok)
        Bad(e, Quote(w) + " is not an angle DEG,MIN,SEC,MS: the thousandths of a second are a number");
    return a;
}

std::string Join(const std::vector<std::string> &items) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += ' ';
        s += items[i];
    }
    return s;
}

// Converts words to doubles in order and stops at the first bad one. what names the source of the
// words in the message, such as "--x".
std::vector<double> WordsToNumbers(const Export &e, const std::vector<std::string> &words, const char *what) {
    std::vector<double> out;
    for (const std::string &w : words) {
        double v;
        switch (ReadDouble(w, &v)) {
        case Parsed::Ok: break;
        case Parsed::OutOfRange: Bad(e, Quote(w) + " is " + OutOfRange(w) + " (" + what + ")");
        default: Bad(e, Quote(w) + " is not a number (" + what + ")");
        }
        out.push_back(v);
    }
    return out;
}

// The largest bound Primes lists here: its array then stays below 60 MB.
constexpr uint64_t kMaxPrimesBound = 100000000;

// ---- parsing: the words of the command line and the sample

// Checks the count of words against what e takes; returns how many words
// go to the arguments before the sample.
size_t CheckWordCount(const Export &e, const std::vector<std::string> &args, const CallOptions &options) {
    const bool sample = HasSample(e);
    int needed = 0;
    for (int i = 0; i < e.nparams; ++i)
        if (TakesWord(RoleOf(e, i))) ++needed;
    const int given = static_cast<int>(args.size());
    // Without a sample the count must match exactly. With one there is just a lower bound, and the
    // words beyond it belong to the sample, of which there may be none.
    if (!sample && given != needed) {
        const std::string u = Usage(e);
        Bad(e, std::string(given < needed ? "too few" : "too many") + " arguments: takes " +
                   std::to_string(needed) + (u.empty() ? "" : " (" + u + ")") + ", " + std::to_string(given) +
                   " given");
    }
    if (sample && given < needed)
        Bad(e, "too few arguments: takes " + Usage(e) + ", " + std::to_string(given) + " given");
    // Exports without a paired sample would ignore the two lists, so giving them is an error and
    // not silently dropped.
    if (!(sample && e.paired) && options.paired_given) Bad(e, "--x and --y are for the paired-sample exports");
    return static_cast<size_t>(needed);
}

// A paired sample, x values then y values: from --x and --y, or two columns on stdin.
std::vector<double> ReadPairedSample(const Export &e, const std::vector<std::string> &rest, const CallOptions &options,
                                     std::istream &stdin_stream) {
    std::vector<double> xs, ys;
    if (rest.size() == 1 && rest[0] == "-" && !options.paired_given) {
        // Columns on standard input alternate x and y. The numbers 1 10 2 20 give x 1, 2 and y 10,
        // 20, returned as 1 2 10 20. Line ends do not count; just the total must be even.
        const std::vector<double> all = ReadNumbers(stdin_stream, e.name);
        if (all.size() % 2) Bad(e, "standard input must hold two columns, x and y: an odd count of numbers");
        for (size_t i = 0; i < all.size(); i += 2) {
            xs.push_back(all[i]);
            ys.push_back(all[i + 1]);
        }
    } else {
        // Loose words cannot be told apart as x or y, so they are refused. This also catches "-"
        // given together with --x or --y.
        if (!rest.empty())
            Bad(e, "a paired sample is given as --x X... --y Y... or as - (two columns on standard input)");
        xs = WordsToNumbers(e, options.xs, "--x");
        ys = WordsToNumbers(e, options.ys, "--y");
        // Equal lengths are needed because the lists are joined into one block and ReadArguments
        // takes half its size as the count.
        if (xs.size() != ys.size())
            Bad(e, "--x has " + std::to_string(xs.size()) + " values, --y " + std::to_string(ys.size()) +
                       ": the lists must be of the same length");
    }
    xs.insert(xs.end(), ys.begin(), ys.end());
    return xs;
}

// The sample: the words after the arguments, or stdin for "-".
std::vector<double> ReadSample(const Export &e, const std::vector<std::string> &rest, const CallOptions &options,
                               std::istream &stdin_stream) {
    if (e.paired) return ReadPairedSample(e, rest, options, stdin_stream);
    // The dash stands for standard input when it is the sole sample word; among others it goes to
    // the number reader, which refuses it.
    if (rest.size() == 1 && rest[0] == "-") return ReadNumbers(stdin_stream, e.name);
    return WordsToNumbers(e, rest, "sample value");
}

// ---- the arguments and the storage the export reads and writes

struct CallFrame {
    // The argument values for the call. Many hold pointers into the vectors below, so those are
    // sized once in the constructor and the frame must neither be copied nor have them resized
    // before the call and the printing are done.
    std::vector<Value> a;
    std::vector<double> sample;
    std::vector<double> inout_d;
    std::vector<int32_t> inout_i;
    std::vector<std::string> texts;
    std::vector<Complex> complexes;
    std::vector<DmsAngle> angles;
    std::vector<std::vector<int64_t>> arrays;   // Int64 and int32 outputs, sized by the table
    std::vector<std::vector<int32_t>> arrays32;
    std::vector<std::vector<char>> buffers;     // text outputs
    MachineParams machine;
    Complex untouched_complex;                  // what an output record holds before the call
    DmsAngle untouched_dms;

    // Each store has one slot per parameter and is used by parameter index; slots of other types
    // stay empty. The argument list has at least one element, so an export without parameters
    // still gets a valid pointer.
    explicit CallFrame(int n)
        : a(static_cast<size_t>(std::max(n, 1))), inout_d(n), inout_i(n), texts(n), complexes(n), angles(n),
          arrays(n), arrays32(n), buffers(n) {
        // The byte pattern marks records the export has not written. SizeOutputs copies it into
        // the complex and angle outputs, and the printing compares against it, so an export that
        // rejects its input is not shown as having returned numbers.
        std::memset(&machine, 0xA5, sizeof machine);
        std::memset(&untouched_complex, 0xA5, sizeof untouched_complex);
        std::memset(&untouched_dms, 0xA5, sizeof untouched_dms);
    }
};

void ReadNumberArgument(const Export &e, int i, const std::string &word, Value *v) {
    const char *pname = e.param_names[i];
    switch (e.params[i]) {
    // The member of Value that is set must be the one that belongs to the kind: signed integers
    // share i, unsigned ones u. The 32-bit kinds are range checked here before they are stored in
    // the wider member.
    case Kind::Double: v->d = WordDouble(e, pname, word); break;
    case Kind::Float: v->f = WordFloat(e, pname, word); break;
    case Kind::Int32: v->i = WordInt(e, pname, word, INT32_MIN, INT32_MAX, "32-bit"); break;
    case Kind::UInt32: v->u = static_cast<uint64_t>(WordInt(e, pname, word, 0, UINT32_MAX, "unsigned 32-bit")); break;
    case Kind::Int64: v->i = WordInt(e, pname, word, INT64_MIN, INT64_MAX, "64-bit"); break;
    case Kind::UInt64: v->u = WordUnsigned(e, pname, word); break;
    default: break;
    }
}

// The arguments that come from words, in order; the outputs wait for SizeOutputs.
void ReadArguments(const Export &e, const std::vector<std::string> &args, CallFrame &f) {
    // w moves on just for roles that take a word, so it runs behind the parameter index.
    // CheckWordCount has made sure that enough words are there.
    size_t w = 0;
    for (int i = 0; i < e.nparams; ++i) {
        const char *pname = e.param_names[i];
        Value &v = f.a[i];
        switch (RoleOf(e, i)) {
        case Role::Number: ReadNumberArgument(e, i, args[w++], &v); break;
        // The pointer is taken after the assignment, since assigning may move the string's
        // characters.
        case Role::Text: f.texts[i] = args[w++]; v.p = f.texts[i].data(); break;
        case Role::InOut:
            if (e.params[i] == Kind::Int32Ptr) {
                f.inout_i[i] = static_cast<int32_t>(WordInt(e, pname, args[w++], INT32_MIN, INT32_MAX, "32-bit"));
                v.p = &f.inout_i[i];
            } else {
                f.inout_d[i] = WordDouble(e, pname, args[w++]);
                v.p = &f.inout_d[i];
            }
            break;
        // Needs the sample already in the frame, which is why RunExport reads it first. A paired
        // sample holds both lists, so six numbers give a count of 3.
        case Role::Count: v.u = e.paired ? f.sample.size() / 2 : f.sample.size(); break;
        case Role::InComplex: f.complexes[i] = ParseComplex(e, pname, args[w++]); v.p = &f.complexes[i]; break;
        case Role::InDms: f.angles[i] = ParseDms(e, pname, args[w++]); v.p = &f.angles[i]; break;
        default: break;
        }
    }
}

// ---- buffer sizing: each output gets the room its declaration names

void SizeOutputs(const Export &e, CallFrame &f) {
    // data() of an empty vector may be null. An empty sample passes this address instead, so the
    // export gets a valid pointer with a count of 0.
    static double empty_sample[1];
    for (int i = 0; i < e.nparams; ++i) {
        Value &v = f.a[i];
        // The room can depend on other arguments, so ReadArguments must have filled in their
        // values by now. A room of 0 is raised to 1 so that each array has an address to pass.
        const size_t room = static_cast<size_t>(std::max<uint64_t>(exports_table::RoomOf(e, i, f.a.data()), 1));
        switch (RoleOf(e, i)) {
        case Role::OutInt32: f.inout_i[i] = 0; v.p = &f.inout_i[i]; break;
        // The export works on the frame's own copy of the sample. One that changes it in place, as
        // a sort does, leaves its result there for OutputLines to print.
        case Role::Sample: v.p = f.sample.empty() ? empty_sample : f.sample.data(); break;
        case Role::OutInt64Array:
            // The bound is tested before the array is allocated, so a huge n ends in a message and
            // not in a failed or enormous allocation.
            if (std::strcmp(e.name, "Primes") == 0 && f.a[0].u > kMaxPrimesBound)
                Bad(e, "n = " + std::to_string(f.a[0].u) + " is too large to list here (at most " +
                           std::to_string(kMaxPrimesBound) + ")");
            f.arrays[i].assign(room, 0);
            v.p = f.arrays[i].data();
            break;
        case Role::OutRat: f.arrays32[i].assign(room, 0); v.p = f.arrays32[i].data(); break;
        case Role::OutText: f.buffers[i].assign(room, '\0'); v.p = f.buffers[i].data(); break;
        // The record starts out as the marker pattern, against which ComplexLines compares it
        // after the call.
        case Role::OutComplex: f.complexes[i] = f.untouched_complex; v.p = &f.complexes[i]; break;
        case Role::OutDms: f.angles[i] = f.untouched_dms; v.p = &f.angles[i]; break;
        case Role::OutMachine: v.p = &f.machine; break;
        default: break;
        }
    }
}

// ---- printing: "name = value" lines, or the bare value when there is one

using Lines = std::vector<std::pair<std::string, std::string>>;

// Adds the return value, read from the member of Value that fits the return type. A void export
// adds no line, and a null text is shown as "(null)" because building a string from a null pointer
// is undefined.
void ResultLine(const Export &e, const Value &r, int digits, Lines &out) {
    switch (e.ret) {
    case Kind::Void: break;
    case Kind::Double: out.emplace_back("result", FormatDouble(r.d, digits)); break;
    case Kind::Float: out.emplace_back("result", FormatDouble(r.f, digits)); break;
    case Kind::Int8: case Kind::Int32: case Kind::Int64: out.emplace_back("result", std::to_string(r.i)); break;
    case Kind::UInt64: out.emplace_back("result", std::to_string(r.u)); break;
    case Kind::ConstCharPtr: case Kind::CharPtr:
        out.emplace_back("result", r.p ? static_cast<const char *>(r.p) : "(null)");
        break;
    default: break;   // ArrSort's pointer: the sorted sample is printed below
    }
}

std::string NumberList(const std::vector<double> &values, int digits) {
    std::vector<std::string> items;
    for (double v : values) items.push_back(FormatDouble(v, digits));
    return Join(items);
}

// The elements an int64 output holds after the call: Fctr counts pairs, the others elements.
std::string ArrayLine(const Export &e, const Value &r, const std::vector<int64_t> &array) {
    // The return value says how much of the array is filled. Fctr returning 2 means two pairs,
    // hence four elements. The clamp turns a negative return into an empty list and keeps the loop
    // within the room that was allocated.
    const int64_t n = std::clamp<int64_t>(std::strcmp(e.name, "Fctr") == 0 ? 2 * r.i : r.i, 0,
                                          static_cast<int64_t>(array.size()));
    std::vector<std::string> items;
    for (int64_t k = 0; k < n; ++k) items.push_back(std::to_string(array[static_cast<size_t>(k)]));
    return Join(items);
}

constexpr const char *kUntouched = "untouched (the export left the record as it was)";

void ComplexLines(const std::string &pname, const Complex &z, const Complex &untouched, int digits, Lines &out) {
    // The bytes are compared, not the numbers, because a NaN the export wrote would be unequal
    // even to itself.
    if (std::memcmp(&z, &untouched, sizeof(Complex)) == 0) {
        out.emplace_back(pname, kUntouched);
        return;
    }
    out.emplace_back("re", FormatDouble(z.re, digits));
    out.emplace_back("im", FormatDouble(z.im, digits));
}

void DmsLines(const std::string &pname, const DmsAngle &a, const DmsAngle &untouched, int digits, Lines &out) {
    if (std::memcmp(&a, &untouched, sizeof(DmsAngle)) == 0) {
        out.emplace_back(pname, kUntouched);
        return;
    }
    out.emplace_back("degrees", std::to_string(a.degrees));
    out.emplace_back("minutes", std::to_string(a.minutes));
    out.emplace_back("seconds", std::to_string(a.seconds));
    out.emplace_back("milliseconds", FormatDouble(a.milliseconds, digits));
}

void MachineLines(const MachineParams &m, int digits, Lines &out) {
    // All fields are held as doubles, so one loop formats them and the digits setting applies to
    // each.
    const std::pair<const char *, double> fields[] = {
        {"ibeta", m.ibeta},   {"it", m.it},         {"irnd", m.irnd},     {"ngrd", m.ngrd},     {"machep", m.machep},
        {"negep", m.negep},   {"iexp", m.iexp},     {"minexp", m.minexp}, {"maxexp", m.maxexp}, {"eps", m.eps},
        {"epsneg", m.epsneg}, {"xmin", m.xmin},     {"xmax", m.xmax}};
    for (const auto &[name, v] : fields) out.emplace_back(name, FormatDouble(v, digits));
}

void OutputLines(const Export &e, const Value &r, const CallFrame &f, int digits, Lines &out) {
    // Goes through the parameters in declaration order. Plain inputs and counts add nothing;
    // values passed by pointer are shown as they stand after the call.
    for (int i = 0; i < e.nparams; ++i) {
        const std::string pname = e.param_names[i];
        switch (RoleOf(e, i)) {
        case Role::InOut:
            out.emplace_back(pname, e.params[i] == Kind::Int32Ptr ? std::to_string(f.inout_i[i])
                                                                  : FormatDouble(f.inout_d[i], digits));
            break;
        case Role::OutInt32: out.emplace_back(pname, std::to_string(f.inout_i[i])); break;
        case Role::Sample:
            // A sample the export just reads is not echoed; it is printed when the table marks it
            // as changed by the call.
            if (e.dirs[i] == exports_table::Dir::InOut) out.emplace_back(pname, NumberList(f.sample, digits));
            break;
        case Role::OutInt64Array: out.emplace_back(pname, ArrayLine(e, r, f.arrays[i])); break;
        case Role::OutRat:
            out.emplace_back("numerator", std::to_string(f.arrays32[i][0]));
            out.emplace_back("denominator", std::to_string(f.arrays32[i][1]));
            break;
        case Role::OutText:
            // strnlen stops at the end of the buffer even if the export wrote no terminating NUL.
            out.emplace_back(pname, std::string(f.buffers[i].data(), strnlen(f.buffers[i].data(), f.buffers[i].size())));
            break;
        case Role::OutComplex: ComplexLines(pname, f.complexes[i], f.untouched_complex, digits, out); break;
        case Role::OutDms: DmsLines(pname, f.angles[i], f.untouched_dms, digits, out); break;
        case Role::OutMachine: MachineLines(f.machine, digits, out); break;
        default: break;
        }
    }
}

void PrintLines(const Lines &out) {
    std::string text;
    // A sole value stands without its name, so that a script can use the output directly. No lines
    // at all print nothing.
    if (out.size() == 1) {
        text = out[0].second + "\n";
    } else {
        for (const auto &[name, v] : out) text += name + " = " + v + "\n";
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void RunExport(const Export &e, void *fn, const std::vector<std::string> &args, const CallOptions &options,
               std::istream &stdin_stream) {
    // The steps depend on one another: the word count shows where the sample starts, the sample
    // gives the count argument, and the arguments give the sizes of the outputs. Errors in the
    // input are thrown before the export is called.
    const size_t words = CheckWordCount(e, args, options);
    CallFrame f(e.nparams);
    if (HasSample(e)) f.sample = ReadSample(e, {args.begin() + static_cast<std::ptrdiff_t>(words), args.end()}, options, stdin_stream);
    ReadArguments(e, args, f);
    SizeOutputs(e, f);

    // console text of the export comes before our own lines
    std::fflush(stdout);
    // fn is an untyped address and e describes how to call it, so the two must belong to the same
    // export.
    const Value r = exports_table::Call(e, fn, f.a.data());
    std::fflush(stdout);

    Lines out;
    ResultLine(e, r, options.digits, out);
    OutputLines(e, r, f, options.digits, out);
    PrintLines(out);
}

}  // namespace cli

namespace cli {

bool CommandLine::Has(const std::string &name) const {
    for (const auto &o : options)
        if (o.first == name) return true;
    return false;
}

// The last one wins when an option is repeated: --digits 5 --digits 9 gives 9. An absent option
// and one with an empty value both give an empty text; Has tells them apart.
std::string CommandLine::Get(const std::string &name) const {
    std::string v;
    for (const auto &o : options)
        if (o.first == name) v = o.second;
    return v;
}

namespace {

// "-x", "-lib": a dash and a letter, but not a signed number such as -inf or
// -nan (nor "-" alone, the standard input).
bool LooksLikeShortOption(const std::string &w) {
    if (w.size() < 2 || w[0] != '-') return false;
    const char c = w[1];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    // Three letters after the dash are enough to let -inf, -INFINITY and -nan through as numbers.
    // -5 and -.5 have already passed because no letter follows the dash.
    const std::string rest = Lower(std::string_view(w).substr(1, 3));
    return rest != "inf" && rest != "nan";
}

}  // namespace

// Sorts the words into options, plain words and, with list_options, the two lists of a paired
// sample. Options may stand before, between or after the words. A misspelt or incomplete option
// throws UsageError.
CommandLine ParseCommandLine(int argc, char **argv, const std::vector<std::string> &value_options,
                             const std::vector<std::string> &flag_options, bool list_options) {
    CommandLine cl;
    // Where plain words go at present: null for cl.words, otherwise the list opened by the last
    // --x or --y. --x 1 2 --y 3 4 fills xs with 1, 2 and ys with 3, 4.
    std::vector<std::string> *list = nullptr;
    bool options_end = false;
    auto known = [](const std::vector<std::string> &v, const std::string &s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    for (int i = 1; i < argc; ++i) {
        std::string w = argv[i];
        // The length test leaves "--" alone for the branch below. Any long option closes an open
        // list, so the words after it are plain words again unless it opens a new list.
        if (!options_end && w.size() > 2 && w.compare(0, 2, "--") == 0) {
            list = nullptr;
            std::string value;
            bool has_value = false;
            // The text is split at the first equals sign, so a value may contain others. "--name="
            // counts as having a value, an empty one, and does not take the next word.
            const size_t eq = w.find('=');
            if (eq != std::string::npos) {
                value = w.substr(eq + 1);
                w = w.substr(0, eq);
                has_value = true;
            }
            if (list_options && (w == "--x" || w == "--y")) {
                if (has_value) throw UsageError(w + " takes its values as separate words");
                list = w == "--x" ? &cl.xs : &cl.ys;
                (w == "--x" ? cl.xs_given : cl.ys_given) = true;
                continue;
            }
            if (known(value_options, w)) {
                if (!has_value) {
                    if (i + 1 >= argc) throw UsageError(w + " needs a value");
                    // The next word is taken whatever it looks like, even with a leading dash, and
                    // the loop index moves past it.
                    value = argv[++i];
                }
                cl.options.emplace_back(w, value);
                continue;
            }
            if (known(flag_options, w)) {
                if (has_value) throw UsageError(w + " takes no value");
                cl.options.emplace_back(w, "");
                continue;
            }
            throw UsageError("unknown option " + w + " (--help lists the options)");
        }
        if (!options_end && w == "--") {
            // From here on every word is plain, so one that begins with a dash can still be
            // passed. An open list ends as well.
            options_end = true;
            list = nullptr;
            continue;
        }
        if (!options_end && w == "-h") {
            cl.options.emplace_back("--help", "");
            continue;
        }
        if (!options_end && LooksLikeShortOption(w))
            throw UsageError("unknown option " + w + " (options begin with --; --help lists them; -- ends them)");
        // A lone "-" and signed numbers arrive here, since none of the option tests above matches
        // them.
        if (list) list->push_back(w);
        else cl.words.push_back(w);
    }
    return cl;
}

int ParseDigits(const std::string &text) {
    int64_t n;
    // 17 significant digits are enough to tell any two doubles apart. 0 is refused, as
    // FormatDouble takes it to mean the shortest exact form.
    if (!ParseInt(text, 1, 17, &n)) throw UsageError("--digits takes a count of significant digits from 1 to 17, not '" + text + "'");
    return static_cast<int>(n);
}

int Fail(const char *program, const std::string &message, int status) {
    // Results already written are flushed first, so they come before the message when both streams
    // go to the same place. The status is handed back for the caller to return.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return status;
}

int Main(const char *program, int (*run)(int, char **), int argc, char **argv) {
    // The first matching handler is taken, so the special types stand before std::exception. A
    // usage error gets its own exit status; the other failures share one.
    try {
        return run(argc, argv);
    } catch (const UsageError &err) {
        return Fail(program, err.what(), kExitUsage);
    } catch (const RunError &err) {
        return Fail(program, err.what(), kExitFailure);
    } catch (const std::bad_alloc &) {
        return Fail(program, "out of memory", kExitFailure);
    } catch (const std::exception &err) {
        return Fail(program, err.what(), kExitFailure);
    }
}

void ListExports(const char *lib) {
    for (const Export *e : ExportsOf(lib)) {
        std::string sig = Signature(*e);
        const size_t paren = sig.find('(');
        // The signature is turned round so that the name leads: "double F(double x)" becomes "F",
        // padded, then "(double x) -> double". The return type ends in a blank here, which is
        // trimmed below.
        const std::string ret = sig.substr(0, paren - std::strlen(e->name));
        std::string line = e->name;
        // The parameters start in column 16 and the description in column 72. A longer text pushes
        // its neighbour right, with at least one blank after the name and two before the
        // description.
        line.resize(std::max<size_t>(line.size() + 1, 16), ' ');
        std::string args = sig.substr(paren) + " -> " + ret;
        while (!args.empty() && args.back() == ' ') args.pop_back();
        line += args;
        line.resize(std::max<size_t>(line.size() + 2, 72), ' ');
        line += e->doc;
        std::printf("%s\n", line.c_str());
    }
}

void HelpExport(const char *program, const Export &e) {
    std::printf("%s\n", Signature(e).c_str());
    if (*e.doc) std::printf("  %s\n", e.doc);
    // The loop does not stop at a match, so an export with several entries in the table shows
    // each. Empty texts are left out.
    for (const export_families::Family &f : export_families::kFamilies) {
        if (std::strcmp(f.name, e.name) != 0) continue;
        if (*f.family) std::printf("  family: %s\n", f.family);
        if (*f.topic) std::printf("  header: %s\n", f.topic);
    }
    const std::string u = Usage(e);
    std::printf("usage: %s %s%s%s\n", program, e.name, u.empty() ? "" : " ", u.c_str());
}

// --compat NAME: the export's entries of the compatibility page, built in.
void PrintCompat(const char *lib, const std::string &name) {
    const exports_table::Export *e = FindExport(lib, name);
    // UnknownName throws, so below this line the name is known to be an export of the library.
    if (!e) UnknownName(lib, name);
    // The names of an entry are searched with a bar on each side, so that "Sin" does not match an
    // entry for "|Sinh|".
    const std::string key = "|" + name + "|";
    int count = 0;
    // An entry without an exports text ends the table. An export may appear in several entries;
    // all are printed, with an extra line break ahead of each one after the first.
    for (const compat_table::Entry *c = compat_table::kEntries; c->exports; ++c)
        if (std::string(c->exports).find(key) != std::string::npos) {
            std::fputs(count ? "\n" : "", stdout);
            std::fputs(c->text, stdout);
            ++count;
        }
    if (count == 0) std::printf("%s gives its literal algorithm's results for every argument\n", name.c_str());
}

}  // namespace cli
