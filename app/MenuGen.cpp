// Writes a menu file of the installation from its readable source:
//   MenuGen <role> <source.txt> <out.dat>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/MenuText.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: MenuGen <role> <source.txt> <out.dat>\n");
        return 2;
    }
    try {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "MenuGen: %s: cannot read the source\n", argv[2]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        const auto root = app::ParseMenuText(text.str());
        const std::string bytes =
            shell::EncodeMenuFile(shell::WriteMenuStream(argv[1], *root), shell::DefaultMenuFileKey());
        const std::filesystem::path out = argv[3];
        std::filesystem::create_directories(out.parent_path());
        const std::filesystem::path tmp = out.string() + ".tmp";
        std::ofstream(tmp, std::ios::binary) << bytes;
        std::filesystem::rename(tmp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "MenuGen: %s: %s\n", argv[2], e.what());
        return 1;
    }
    return 0;
}
