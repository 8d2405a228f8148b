// tools/cli/fit.cpp: limits, fits and the tolerance-zone diagram
//
// Method: for a hole, lower = EI(size, LETTER, grade) and upper = lower + IT;
// for a shaft, upper = ES(size, letter, grade) and lower = upper - IT, with
// IT = Tolerance(size, grade).  Maximum clearance = hole upper - shaft lower,
// minimum clearance = hole lower - shaft upper: a clearance fit when the
// minimum is 0 or more, an interference fit when the maximum is 0 or less,
// otherwise a transition fit.
#include "fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host.hpp"
#include "iso286.hpp"

namespace cli {

namespace {

// Plain ASCII comparison, so the locale plays no part and a negative char is harmless.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Turns one word such as "g6" into a class. The text keeps the user's spelling for messages and
// output, while the letter is stored in capitals, because the notes and the library calls use one
// spelling for both kinds. The hole flag then carries the difference between "G6" and "g6". Every
// fault throws, so the code after the switch sees a class that was read successfully.
ToleranceClass ParseClass(const std::string &text) {
    norvale::ClassText c;
    switch (norvale::ReadClass(text, &c)) {
    case norvale::ClassFault::kNone: break;
    case norvale::ClassFault::kNotAClass:
        throw UsageError("'" + text + "' is not a tolerance class (a letter and a grade, e.g. H7 or g6)");
    case norvale::ClassFault::kMixedCase:
        throw UsageError("'" + text + "': write a hole's letters in capitals (JS) and a shaft's in small letters (js)");
    case norvale::ClassFault::kUnknownLetter: {
        // Everything before the first digit is the letter part, so "q7" is reported as 'q'.
        const std::string letters = text.substr(0, text.find_first_of("0123456789"));
        throw UsageError("unknown fundamental deviation '" + letters + "' in " + text + " (ISO 286 letters: " +
                         norvale::LetterList() + ", small for shafts)");
    }
    case norvale::ClassFault::kUnknownGrade:
        // Relies on the text holding a digit when this fault is reported, since substr throws when
        // it is given npos.
        throw UsageError("unknown grade IT" + text.substr(text.find_first_of("0123456789")) + " in " + text +
                         " (ISO 286 grades: 01, 0, 1 ... " + std::to_string(norvale::kCoarsestClassGrade) + ")");
    }
    ToleranceClass cls;
    cls.text = text;
    cls.hole = c.hole;
    cls.letter = norvale::AsciiCapitals(c.letter);
    cls.grade = c.grade;
    return cls;
}

// Number parts: [sign][digits][.digits]; what follows starts the classes.
// The sign is taken so that "-5 H7/g6" is told it is outside the sizes.
size_t NumberPrefix(const std::string &s) {
    // Returns a length and does not judge the number: "40 H7/g6" gives 2, "H7" gives 0, and
    // "1.2.3" gives 5, which is left for ParseDouble to judge.
    size_t k = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    while (k < s.size() && (IsDigit(s[k]) || s[k] == '.')) ++k;
    return k;
}

// Fixed decimals, trailing zeros removed down to `keep` decimals.
std::string Fixed(double v, int keep) {
    // Negative zero compares equal to 0, so the assignment replaces it with positive zero.
    if (v == 0) v = 0;   // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    // The "%.6f" form has a point, so the search finds one for any finite value. The loop stops
    // `keep` digits after it: 40 becomes "40.000" with keep 3, while 39.9915 stays "39.9915".
    const size_t dot = s.find('.');
    size_t end = s.size();
    while (end > dot + 1 + static_cast<size_t>(keep) && s[end - 1] == '0') --end;
    // With no decimals left the point goes too, turning "25." into "25", which JSON also needs.
    if (end == dot + 1) --end;
    s.resize(end);
    // A tiny negative such as -0.0000001 passes the test at the top, prints as "-0.000000" and is
    // trimmed to "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string Um(double v) { return Fixed(v, 0); }
// Adds the plus sign that deviations carry in the table and the drawing. Zero gets no sign, and
// the test is on the finished text, so a value that rounds to zero gets none either.
std::string SignedUm(double v) {
    const std::string s = Um(v);
    return (s != "0" && s[0] != '-') ? "+" + s : s;
}
// At least three decimals, so whole micrometres line up in the table; up to six where the value
// has them.
std::string Mm(double v) { return Fixed(v, 3); }

std::string Pad(const std::string &s, size_t width, bool right) {
    // width in characters; "µ" takes two bytes but one column
    size_t cols = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are skipped, so "dev. µm" counts 7
    // columns although it is 8 bytes long.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++cols;
    // Text that is already wide enough is returned uncut, so a column must be wider than its
    // longest entry to keep a gap.
    if (cols >= width) return s;
    return right ? std::string(width - cols, ' ') + s : s + std::string(width - cols, ' ');
}

// Where ISO 286 gives no fundamental deviation; the library's value is used
// all the same, and the calculator says so.
void AddNotes(double size, const ToleranceClass &c, std::vector<std::string> *notes) {
    // The letter is in capitals for shafts too, so each test below covers both kinds unless it
    // also looks at c.hole.
    const std::string &L = c.letter;
    int64_t g = 0;
    const std::string digits = c.grade.substr(2);
    // Grade 01 is kept apart because it would read as the number 1 and be taken for grade 1. For
    // it g stays 0 and g01 decides.
    const bool g01 = digits == "01";
    if (!g01) ParseInt(digits, 0, norvale::kCoarsestClassGrade, &g);
    // For a shaft the name comes from the user's text, so "js6" is named "js" although its letter
    // is stored as "JS".
    const std::string name = c.hole ? L : c.text.substr(0, L.size());
    auto note = [&](const std::string &why) {
        notes->push_back("ISO 286 gives no fundamental deviation for " + std::string(c.hole ? "holes " : "shafts ") +
                         name + " " + why + "; the library's value is shown");
    };
    // The limits are exclusive above and inclusive below: exactly 500 mm gives no note here, while
    // exactly 24 mm does for T.
    if ((L == "A" || L == "B" || L == "C") && size > 500) note("above 500 mm");
    if ((L == "CD" || L == "EF" || L == "FG") && size > 50) note("above 50 mm");
    if (L == "T" && size <= 24) note("up to 24 mm");
    if (L == "V" && size <= 14) note("up to 14 mm");
    if (L == "Y" && size <= 18) note("up to 18 mm");
    if ((L == "V" || L == "X" || L == "Y" || L == "Z" || L == "ZA" || L == "ZB" || L == "ZC") && size > 500)
        note("above 500 mm");
    // K is checked for size alone. J above 500 mm gets just the size note; up to there, holes pass
    // in grades 6 to 8 and shafts in 5 to 7, with grade 8 passing up to 3 mm. So j8 at 10 mm is
    // noted as "of grade IT8 above 3 mm", and j8 at 3 mm is not noted.
    if (L == "J" || L == "K") {
        if (size > 500) note("above 500 mm");
        else if (L == "J" && c.hole && (g01 || g < 6 || g > 8)) note("of grade " + c.grade);
        else if (L == "J" && !c.hole && (g01 || g < 5 || g > 8 || (g == 8 && size > 3))) note("of grade " + c.grade + (g == 8 ? " above 3 mm" : ""));
    }
}

// Builds a new string character by character, so the ampersand of an entity just written is not
// escaped again.
std::string XmlEscape(const std::string &s) {
    std::string r;
    for (char c : s) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

// Escapes the quote and the backslash and copies other bytes as they are, so the text must hold no
// control characters. UTF-8 passes through unchanged.
std::string JsonString(const std::string &s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + "\"";
}

// Needs at least one zone. With two, the hole comes first whatever order the user typed, because
// ParseRequest has sorted them.
std::string Title(const FitResult &fit) {
    std::string t = Fixed(fit.size, 0) + " ";
    if (fit.zones.size() == 2) return t + fit.zones[0].cls.text + "/" + fit.zones[1].cls.text;
    return t + fit.zones[0].cls.text;
}

}  // namespace

// Joins the words before parsing, so "40 H7/g6" as one argument, as two or as three reads the
// same, and "40H7/g6" works too. `classes` is 2 for a fit and 1 for a single class. Each fault
// throws UsageError, and both outputs are written at the very end, so a failed request leaves the
// caller's values untouched.
void ParseRequest(const std::vector<std::string> &words, size_t classes, double *size,
                  std::vector<ToleranceClass> *out) {
    std::string all;
    for (const std::string &w : words) all += (all.empty() ? "" : " ") + w;
    const std::string example = classes == 2 ? "e.g. 40 H7/g6" : "e.g. 40 H7";
    if (all.empty()) throw UsageError("give a size in mm and " + std::string(classes == 2 ? "a fit, " : "a tolerance class, ") + example);
    const size_t k = NumberPrefix(all);
    const std::string number = all.substr(0, k);
    double s;
    if (k == 0 || !ParseDouble(number, &s))
        throw UsageError("'" + all + "' does not begin with a size in mm (" + example + ")");
    // Written as a negated comparison so that zero and negative sizes fail together; 3150 itself
    // is accepted.
    if (!(s > 0) || s > 3150)
        throw UsageError("size " + number + " mm is outside the sizes of ISO 286 (above 0 up to 3150 mm)");
    std::vector<std::string> tokens;
    std::string cur;
    // Runs one step past the end with a pretended space, which flushes the last class: in "H7/g6"
    // the slash stores H7 and the extra step stores g6. Empty pieces are dropped, so " / " between
    // the classes does no harm.
    for (size_t i = k; i <= all.size(); ++i) {
        const char c = i < all.size() ? all[i] : ' ';
        if (c == ' ' || c == '/' || c == '\t') {
            if (!cur.empty()) tokens.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (tokens.size() != classes)
        throw UsageError(std::string(classes == 2 ? "a fit is a hole and a shaft class" : "give one tolerance class") +
                         ", " + example + "; got '" + all + "'");
    std::vector<ToleranceClass> parsed;
    for (const std::string &t : tokens) parsed.push_back(ParseClass(t));
    if (classes == 2) {
        if (parsed[0].hole == parsed[1].hole)
            throw UsageError(std::string("a fit pairs a hole (capital letter) with a shaft (small letter); ") +
                             parsed[0].text + " and " + parsed[1].text + " are both " +
                             (parsed[0].hole ? "holes" : "shafts"));
        // Puts the hole first, so "g6/H7" equals "H7/g6". Compute takes zones[0] as the hole when
        // it works out the clearances, and would give wrong ones without this swap.
        if (!parsed[0].hole) std::swap(parsed[0], parsed[1]);
    }
    *size = s;
    *out = parsed;
}

// Works in micrometres for deviations and millimetres for sizes. For 40 H7/g6, with tolerances 25
// and 16, EI 0 and ES -9, the hole runs from 0 to +25 and the shaft from -25 to -9, so the
// clearance lies between 9 and 50. `classes` must hold the hole before the shaft when there are
// two.
FitResult Compute(const NorvaleExports &api, double size, const std::vector<ToleranceClass> &classes) {
    FitResult fit;
    fit.size = size;
    for (const ToleranceClass &c : classes) {
        Zone z;
        z.cls = c;
        z.tolerance = api.Tolerance(size, c.grade.c_str());
        // The negated test refuses NaN as well as zero and negative values, before any deviation
        // is computed from them.
        if (!(z.tolerance > 0))
            throw UsageError("ISO 286 gives no standard tolerance " + c.grade + " at " + Fixed(size, 0) + " mm");
        // Both exports get the letter in capitals; the choice between EI and ES is what tells the
        // library's hole values from its shaft values.
        if (c.hole) {
            z.lower = api.EI(size, c.letter.c_str(), c.grade.c_str());
            z.upper = z.lower + z.tolerance;
        } else {
            z.upper = api.ES(size, c.letter.c_str(), c.grade.c_str());
            z.lower = z.upper - z.tolerance;
        }
        // Micrometres to millimetres: a deviation of +25 on 40 mm gives 40.025.
        z.max_size = size + z.upper / 1000;
        z.min_size = size + z.lower / 1000;
        AddNotes(size, c, &fit.notes);
        fit.zones.push_back(z);
    }
    // A single class leaves the clearances and the kind unset here, so readers of the result test
    // for two zones before they use them.
    if (fit.zones.size() == 2) {
        const Zone &h = fit.zones[0], &s = fit.zones[1];
        fit.max_clearance = h.upper - s.lower;
        fit.min_clearance = h.lower - s.upper;
        // The two clearances differ by the sum of both tolerances, which are above zero, so the
        // first two cases cannot both hold and their order does not matter.
        fit.kind = fit.min_clearance >= 0 ? "clearance" : fit.max_clearance <= 0 ? "interference" : "transition";
    }
    return fit;
}

// Expects a result with one or two zones. The fit's name, the clearance lines and the kind appear
// for two zones only, as those fields are filled just then.
std::string TableText(const FitResult &fit) {
    std::string t;
    if (fit.zones.size() == 2) t += "Fit " + Title(fit) + ": " + fit.kind + " fit\n";
    else t += (fit.zones[0].cls.hole ? "Hole " : "Shaft ") + Title(fit) + "\n";
    t += "\n";
    // The two heading rows and the zone rows must use the same widths, 10, 8, 8, 11, 11 and 11, or
    // the columns drift apart.
    t += Pad("", 10, false) + Pad("upper", 8, true) + Pad("lower", 8, true) + Pad("tolerance", 11, true) +
         Pad("maximum", 11, true) + Pad("minimum", 11, true) + "\n";
    t += Pad("", 10, false) + Pad("dev. µm", 8, true) + Pad("dev. µm", 8, true) + Pad("µm", 11, true) +
         Pad("size mm", 11, true) + Pad("size mm", 11, true) + "\n";
    for (const Zone &z : fit.zones) {
        t += Pad((z.cls.hole ? "hole " : "shaft ") + z.cls.text, 10, false) + Pad(SignedUm(z.upper), 8, true) +
             Pad(SignedUm(z.lower), 8, true) + Pad(Um(z.tolerance), 11, true) + Pad(Mm(z.max_size), 11, true) +
             Pad(Mm(z.min_size), 11, true) + "\n";
    }
    if (fit.zones.size() == 2) {
        t += "\n";
        auto line = [&](const std::string &what, double v) { t += Pad(what, 22, false) + Um(v) + " µm\n"; };
        if (fit.kind == "clearance") {
            line("maximum clearance", fit.max_clearance);
            line("minimum clearance", fit.min_clearance);
        } else if (fit.kind == "interference") {
            // Interference is clearance with its sign turned, which also swaps the extremes:
            // clearances from -50 to -9 are interferences from 9 to 50, so the maximum comes from
            // min_clearance.
            line("maximum interference", -fit.min_clearance);
            line("minimum interference", -fit.max_clearance);
        } else {
            // A transition fit has a positive maximum and a negative minimum clearance, so both
            // lines show positive numbers.
            line("maximum clearance", fit.max_clearance);
            line("maximum interference", -fit.min_clearance);
        }
        t += Pad("kind of fit", 22, false) + fit.kind + "\n";
    }
    for (const std::string &n : fit.notes) t += "note: " + n + "\n";
    return t;
}

// Writes numbers as the text of Um and Mm, without quotes. The deviations use Um and not SignedUm
// because JSON allows no leading plus sign.
std::string JsonText(const FitResult &fit) {
    auto zone = [](const Zone &z, const std::string &indent) {
        std::string s = "{\n";
        s += indent + "  \"class\": " + JsonString(z.cls.text) + ",\n";
        // A shaft's letter is cut from the user's text to keep it small, as cls.letter is in
        // capitals.
        s += indent + "  \"letter\": " + JsonString(z.cls.hole ? z.cls.letter : z.cls.text.substr(0, z.cls.letter.size())) + ",\n";
        s += indent + "  \"grade\": " + JsonString(z.cls.grade) + ",\n";
        s += indent + "  \"upper_deviation_um\": " + Um(z.upper) + ",\n";
        s += indent + "  \"lower_deviation_um\": " + Um(z.lower) + ",\n";
        s += indent + "  \"tolerance_um\": " + Um(z.tolerance) + ",\n";
        s += indent + "  \"maximum_size_mm\": " + Mm(z.max_size) + ",\n";
        s += indent + "  \"minimum_size_mm\": " + Mm(z.min_size) + "\n";
        // Ends without a comma or a line break; the loop over the zones adds both.
        return s + indent + "}";
    };
    std::string s = "{\n  \"size_mm\": " + Fixed(fit.size, 0) + ",\n";
    // Each entry may end in a comma because the notes array follows in every case, even when it is
    // empty. Moving the notes forward would leave a trailing comma, which JSON forbids.
    for (const Zone &z : fit.zones) s += std::string("  \"") + (z.cls.hole ? "hole" : "shaft") + "\": " + zone(z, "  ") + ",\n";
    if (fit.zones.size() == 2) {
        s += "  \"maximum_clearance_um\": " + Um(fit.max_clearance) + ",\n";
        s += "  \"minimum_clearance_um\": " + Um(fit.min_clearance) + ",\n";
        s += "  \"fit\": " + JsonString(fit.kind) + ",\n";
    }
    s += "  \"notes\": [";
    for (size_t i = 0; i < fit.notes.size(); ++i) s += (i ? ", " : "") + JsonString(fit.notes[i]);
    return s + "]\n}\n";
}

namespace {

// The drawing's frame: the page, the band the zones are drawn in, the zero line's ends.
constexpr double kSvgW = 680, kSvgH = 440, kSvgTop = 70, kSvgBottom = 360, kZeroX0 = 60, kZeroX1 = 640;
// With the hole's box at x = 260 and the shaft's at 410, this width leaves a gap of 40 between
// them.
constexpr double kBoxW = 110;

std::string Px(double v) { return Fixed(v, 0); }

// Micrometres to the y of the page: the band spans the highest and the lowest deviation (and 0).
struct SvgScale {
    // Starting both ends at 0 keeps the zero line inside the band even when every deviation has
    // the same sign.
    double hi = 0, lo = 0, scale = 1;
    explicit SvgScale(const FitResult &fit) {
        for (const Zone &z : fit.zones) {
            hi = std::max(hi, z.upper);
            lo = std::min(lo, z.lower);
        }
        // A span of 1 stands in when all deviations are 0, which avoids a division by zero.
        const double span = hi - lo > 0 ? hi - lo : 1;
        scale = (kSvgBottom - kSvgTop) / span;
    }
    // SVG's y grows downwards, so the distance is taken from the highest deviation. With
    // deviations from -25 to +25 the scale is 290 / 50 = 5.8: +25 lands at 70, 0 at 215 and -25 at
    // 360.
    double Y(double um) const { return kSvgTop + (hi - um) * scale; }
};

// Opens the svg element and leaves it open for SvgText to close. It also defines the "hatch"
// pattern that SvgZone refers to by name to fill holes, so the two must agree on that id.
std::string SvgHead(const FitResult &fit) {
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(kSvgW) + "\" height=\"" + Px(kSvgH) +
         "\" viewBox=\"0 0 " + Px(kSvgW) + " " + Px(kSvgH) +
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"14\">\n";
    s += "  <defs>\n"
         "    <pattern id=\"hatch\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">\n"
         "      <rect width=\"8\" height=\"8\" fill=\"#dbe8f7\"/>\n"
         "      <line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"8\" stroke=\"#3c6fb0\" stroke-width=\"2\"/>\n"
         "    </pattern>\n"
         "  </defs>\n";
    s += "  <rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    std::string title = Title(fit);
    if (fit.zones.size() == 2) title += ": " + fit.kind + " fit";
    else title = (fit.zones[0].cls.hole ? "hole " : "shaft ") + title;
    s += "  <text x=\"" + Px(kSvgW / 2) + "\" y=\"34\" text-anchor=\"middle\" font-size=\"20\" font-weight=\"bold\">" +
         XmlEscape(title) + "</text>\n";
    return s;
}

// The zero line, the nominal size, and the axis of micrometres.
std::string SvgZeroLine(const FitResult &fit, const SvgScale &sc) {
    // The line's height follows from the deviations, so its labels are placed relative to y0 and
    // move with it.
    const double y0 = sc.Y(0);
    std::string s;
    s += "  <line x1=\"" + Px(kZeroX0) + "\" y1=\"" + Fixed(y0, 1) + "\" x2=\"" + Px(kZeroX1) + "\" y2=\"" +
         Fixed(y0, 1) + "\" stroke=\"black\" stroke-width=\"1.5\"/>\n";
    s += "  <text x=\"" + Px(kZeroX0 - 6) + "\" y=\"" + Fixed(y0 + 5, 1) + "\" text-anchor=\"end\">0</text>\n";
    s += "  <text x=\"" + Px(kZeroX0 + 6) + "\" y=\"" + Fixed(y0 + 18, 1) + "\" font-size=\"12\">zero line, " +
         XmlEscape(Fixed(fit.size, 0)) + " mm</text>\n";
    s += "  <text x=\"" + Px(kZeroX0 - 6) + "\" y=\"" + Px(kSvgTop - 12) +
         "\" text-anchor=\"end\" font-size=\"12\">µm</text>\n";
    s += "  <line x1=\"" + Px(kZeroX0) + "\" y1=\"" + Px(kSvgTop - 8) + "\" x2=\"" + Px(kZeroX0) + "\" y2=\"" +
         Px(kSvgBottom + 8) + "\" stroke=\"#888\" stroke-width=\"1\"/>\n";
    return s;
}

// A label on a white ground, so that the zero line does not run through it.
std::string SvgLabel(double lx, double y, const char *anchor, const std::string &text) {
    // An estimate, as the real text width is unknown here: 8.5 for each byte plus a margin of 4.
    // "ES +25" gives 55. It counts bytes, which equals characters for the ASCII labels passed in.
    const double w = 8.5 * static_cast<double>(text.size()) + 4;
    // An "end" anchor makes the text run to the left of lx, so its ground must start there too: lx
    // 252 and width 55 cover 199 to 254. The rectangle is written before the text, since later SVG
    // elements paint over earlier ones.
    const double rx = anchor[0] == 'e' ? lx - w + 2 : lx - 2;
    return "  <rect x=\"" + Fixed(rx, 1) + "\" y=\"" + Fixed(y - 13, 1) + "\" width=\"" + Fixed(w, 1) +
           "\" height=\"17\" fill=\"white\"/>\n" + "  <text x=\"" + Px(lx) + "\" y=\"" + Fixed(y, 1) +
           "\" text-anchor=\"" + anchor + "\">" + XmlEscape(text) + "</text>\n";
}

// One tolerance zone as a box at x, its class below it and its deviations beside it.
std::string SvgZone(const Zone &z, double x, bool fit_of_two, const SvgScale &sc) {
    double yt = sc.Y(z.upper), yb = sc.Y(z.lower);
    // A zone thinner than 2 units is drawn 2 high around its middle so that it stays visible. Only
    // the box changes; the labels still print the true deviations.
    if (yb - yt < 2) {
        const double mid = (yt + yb) / 2;
        yt = mid - 1;
        yb = mid + 1;
    }
    const bool hole = z.cls.hole;
    std::string s;
    s += "  <rect x=\"" + Px(x) + "\" y=\"" + Fixed(yt, 1) + "\" width=\"" + Px(kBoxW) + "\" height=\"" +
         Fixed(yb - yt, 1) + "\" fill=\"" + (hole ? "url(#hatch)" : "#f6d9b0") + "\" stroke=\"" +
         (hole ? "#3c6fb0" : "#b06a1c") + "\" stroke-width=\"2\"/>\n";
    // Placed from the bottom of the band and not from the box, so both class names stand on one
    // line however the zones lie.
    s += "  <text x=\"" + Px(x + kBoxW / 2) + "\" y=\"" + Px(kSvgBottom + 36) +
         "\" text-anchor=\"middle\" font-weight=\"bold\">" + XmlEscape((hole ? "hole " : "shaft ") + z.cls.text) +
         "</text>\n";
    // deviations beside the box: a hole's on the left, a shaft's on the right
    const double lx = hole && fit_of_two ? x - 8 : x + kBoxW + 8;
    // Must follow the same condition as lx, or the label would run into its box. A hole drawn
    // alone has its labels on the right, like a shaft.
    const char *anchor = hole && fit_of_two ? "end" : "start";
    double ly_top = yt + 5, ly_bot = yb + 5;
    // Labels closer than 18 are moved apart around their middle, because the white ground of the
    // second, 17 high, would cover the first. Baselines at 105 and 111 become 99 and 117.
    if (ly_bot - ly_top < 18) {
        const double mid = (ly_top + ly_bot) / 2;
        ly_top = mid - 9;
        ly_bot = mid + 9;
    }
    s += SvgLabel(lx, ly_top, anchor, (hole ? "ES " : "es ") + SignedUm(z.upper));
    s += SvgLabel(lx, ly_bot, anchor, (hole ? "EI " : "ei ") + SignedUm(z.lower));
    return s;
}

// The line under a fit of two zones: its clearance or interference.
std::string SvgFitLine(const FitResult &fit) {
    std::string line;
    // The interference case turns the signs and swaps the ends, so the smaller number still comes
    // first: clearances from -50 to -9 read "interference 9 to 50".
    if (fit.kind == "clearance")
        line = "clearance " + Um(fit.min_clearance) + " to " + Um(fit.max_clearance) + " µm";
    else if (fit.kind == "interference")
        line = "interference " + Um(-fit.max_clearance) + " to " + Um(-fit.min_clearance) + " µm";
    else
        line = "clearance up to " + Um(fit.max_clearance) + " µm, interference up to " + Um(-fit.min_clearance) + " µm";
    return "  <text x=\"" + Px(kSvgW / 2) + "\" y=\"" + Px(kSvgH - 14) + "\" text-anchor=\"middle\" font-size=\"13\">" +
           XmlEscape(line) + "</text>\n";
}

}  // namespace

// The order of the parts is the order of painting: the white page, the zero line, then the zones,
// whose label grounds hide the line behind them. One scale serves the line and the boxes, so they
// stay aligned.
std::string SvgText(const FitResult &fit) {
    const SvgScale sc(fit);
    const bool two = fit.zones.size() == 2;
    std::string s = SvgHead(fit) + SvgZeroLine(fit, sc);
    // Holds two places, so a result may have at most two zones; a single one uses the first,
    // nearer the middle of the page.
    const double xs[2] = {two ? 260.0 : 300.0, 410.0};
    for (size_t i = 0; i < fit.zones.size(); ++i) s += SvgZone(fit.zones[i], xs[i], two, sc);
    if (two) s += SvgFitLine(fit);
    return s + "</svg>\n";
}

}  // namespace cli
