// A stand-in for the main program: it writes the arguments it was started
// with, one a line, into standin-args.txt beside itself, and ends.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    char self[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    std::string folder(self, static_cast<std::size_t>(n));
    folder.resize(folder.rfind('/'));
    std::ofstream out(folder + "/standin-args.txt.part");
    for (int i = 1; i < argc; ++i)
        out << argv[i] << '\n';
    out.close();
    // Complete or absent: the test waits for the file.
    return std::rename((folder + "/standin-args.txt.part").c_str(), (folder + "/standin-args.txt").c_str()) == 0 ? 0
                                                                                                                 : 1;
}
