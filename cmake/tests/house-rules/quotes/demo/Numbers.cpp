// A fixture of scripts/check-house-rules: each number by the locale below must be reported.
#include <cstdio>
#include <cstdlib>
#include <string>

double readBack(const std::string& s) { return std::strtod(s.c_str(), nullptr) + atof(s.c_str()); }
int whole(const std::string& s) { return std::atoi(s.c_str()) + std::stoi(s); }
double viaStod(const std::string& s) { return std::stod(s); }
int scanned(const char* s) {
    int a = 0;
    return std::sscanf(s, "%d", &a);
}
std::string written(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
// Not reported: integers written with printf, a word in a comment (strtod),
// and names that merely end like one.
std::string count(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}
int myatoi(const char*) { return 0; }
int callsOwn() { return myatoi("1"); }
