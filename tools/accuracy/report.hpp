// tools/accuracy/report.hpp: what the accuracy tools' tables and CSV files share
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

namespace accuracy {

// The CSV file of measured points the plots read (tools/accuracy/plot.py): opened for
// writing with its header line, one row a point after it; nullptr where it cannot be opened.
inline std::FILE *OpenCsv(const char *path) {
    std::FILE *f = std::fopen(path, "w");
    if (f) std::fputs("export,region,param,x,error,unit\n", f);
    return f;
}

// The arguments of a point as the tables name it: comma-separated, six digits each.
inline std::string Args(std::initializer_list<double> xs) {
    std::string s;
    char buf[40];
    for (double x : xs) {
        std::snprintf(buf, sizeof buf, "%s%.6g", s.empty() ? "" : ",", x);
        s += buf;
    }
    return s;
}

}  // namespace accuracy
