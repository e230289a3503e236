// Writes a menu file of the installation from its readable source and, for
// a role with menus of its own, the role's overlay:
//   MenuGen <role> <source.txt> [<overlay.txt>] <out.dat>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/MenuText.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: MenuGen <role> <source.txt> [<overlay.txt>] <out.dat>\n");
        return 2;
    }
    const char* source = argv[2];
    try {
        const auto read = [&source](const char* APath) {
            source = APath;
            std::ifstream in(APath, std::ios::binary);
            if (!in)
                throw app::MenuTextError("cannot read the source");
            std::stringstream text;
            text << in.rdbuf();
            return app::ParseMenuText(text.str());
        };
        const auto root = read(argv[2]);
        if (argc == 5)
            app::OverlayRoleMenu(*root, read(argv[3]));
        const std::string bytes =
            shell::EncodeMenuFile(shell::WriteMenuStream(argv[1], *root), shell::DefaultMenuFileKey());
        const std::filesystem::path out = argv[argc - 1];
        std::filesystem::create_directories(out.parent_path());
        const std::filesystem::path tmp = out.string() + ".tmp";
        std::ofstream(tmp, std::ios::binary) << bytes;
        std::filesystem::rename(tmp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "MenuGen: %s: %s\n", source, e.what());
        return 1;
    }
    return 0;
}
