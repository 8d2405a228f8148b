// norvale/iso286.hpp: the ISO 286 letters and grades, and the tolerance class text
//
// The one list of the fundamental-deviation letters and standard tolerance
// grades, for the library (which looks texts up in them), the fit calculators
// (which check a class such as "H7" against them) and the Python binding
// (python/tools/gen_signatures.py reads this file and writes
// python/norvale/_iso286.py from it).  Header-only and free of the library's
// symbols, so that a host that loads the library at run time can use it too.
#ifndef NORVALE_ISO286_HPP
#define NORVALE_ISO286_HPP

#include <string>
#include <string_view>

namespace norvale {

inline constexpr int kGrades = 13;    // IT01, IT0, IT1 ... IT11
inline constexpr int kLetters = 28;   // A ... H, JS, J ... ZC

// Grade texts by grade position.
inline constexpr const char *GradeTexts[kGrades] = {
    "IT01", "IT0", "IT1", "IT2", "IT3", "IT4", "IT5", "IT6", "IT7", "IT8", "IT9", "IT10", "IT11"};

// Letter texts by letter position: A ... H, JS, then J ... ZC.
inline constexpr const char *LetterTexts[kLetters] = {
    "A", "B", "C", "CD", "D", "E", "EF", "F", "FG", "G", "H",
    "JS",
    "J", "K", "M", "N", "P", "R", "S", "T", "U", "V", "X", "Y", "Z", "ZA", "ZB", "ZC"};

// The grades a tolerance class may name: 01, then 0 ... 18 (IT01 ... IT18 of
// ISO 286-1).  The exports take coarser grades too, by the power-of-ten rule.
inline constexpr int kCoarsestClassGrade = 18;

// The text with its small ASCII letters made capitals.
inline std::string AsciiCapitals(std::string_view text) {
    std::string s(text);
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A tolerance class such as "H7", "js6", "ZC10" or "h01": a letter of the
// list (capitals: a hole, small letters: a shaft), then a grade number.
struct ClassText {
    std::string letter;   // as written, e.g. "JS" or "js"
    std::string grade;    // "IT" and the digits, e.g. "IT7"
    bool hole = true;     // capitals
};

enum class ClassFault {
    kNone,
    kNotAClass,       // not ASCII letters followed by decimal digits
    kMixedCase,       // capitals and small letters together ("Js7")
    kUnknownLetter,   // letters not in the list ("Q7", "ABC7")
    kUnknownGrade,    // digits other than 01, 0 ... 18 ("H19", "H07")
};

// Reads text as a tolerance class into *out; on a fault *out is untouched.
inline ClassFault ReadClass(std::string_view text, ClassText *out) {
    auto small = [](char c) { return c >= 'a' && c <= 'z'; };
    auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    size_t n = 0;
    while (n < text.size() && (small(text[n]) || capital(text[n]))) ++n;
    const std::string_view letters = text.substr(0, n), digits = text.substr(n);
    if (letters.empty() || digits.empty()) return ClassFault::kNotAClass;
    for (char c : digits)
        if (c < '0' || c > '9') return ClassFault::kNotAClass;
    const bool hole = capital(letters[0]);
    for (char c : letters)
        if (hole != capital(c)) return ClassFault::kMixedCase;
    const std::string capitals = AsciiCapitals(letters);
    bool known = false;
    for (const char *l : LetterTexts) known = known || capitals == l;
    if (!known) return ClassFault::kUnknownLetter;
    // 01, or a number up to 18 without leading zeros
    int g = 0;
    for (char c : digits) g = g < 100 ? g * 10 + (c - '0') : g;
    if (digits != "01" && ((digits.size() > 1 && digits[0] == '0') || g > kCoarsestClassGrade))
        return ClassFault::kUnknownGrade;
    *out = {std::string(letters), "IT" + std::string(digits), hole};
    return ClassFault::kNone;
}

// "A B C CD ... ZC", for messages.
inline std::string LetterList() {
    std::string s;
    for (const char *l : LetterTexts) s += (s.empty() ? "" : " ") + std::string(l);
    return s;
}

}  // namespace norvale

#endif
