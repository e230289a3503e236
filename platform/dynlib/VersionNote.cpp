#include "platform/dynlib/VersionNote.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// A note section larger than this is damaged (ours is a few dozen bytes).
constexpr std::uint64_t kMaxNoteSection = 64 * 1024;
constexpr std::uint64_t kMaxSections = 4096;

class Reader {
public:
    explicit Reader(const std::filesystem::path& file) : in_(file, std::ios::binary) {
        if (in_) {
            in_.seekg(0, std::ios::end);
            size_ = static_cast<std::uint64_t>(in_.tellg());
        }
    }
    bool ok() const { return static_cast<bool>(in_); }
    // Reads `n` bytes at `offset`; nullopt when they run past the file.
    std::optional<std::string> at(std::uint64_t offset, std::uint64_t n) {
        if (offset > size_ || n > size_ - offset)
            return std::nullopt;
        std::string bytes(static_cast<std::size_t>(n), '\0');
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        if (!in_.read(bytes.data(), static_cast<std::streamsize>(n)))
            return std::nullopt;
        return bytes;
    }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

std::uint64_t align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

// The version in the notes of one section's bytes, or empty.
std::string versionInNotes(std::string_view notes) {
    std::size_t pos = 0;
    while (notes.size() - pos >= sizeof(Elf64_Nhdr)) {
        Elf64_Nhdr h;  // same layout as Elf32_Nhdr
        std::memcpy(&h, notes.data() + pos, sizeof h);
        pos += sizeof h;
        const std::uint64_t name = align4(h.n_namesz), desc = align4(h.n_descsz);
        if (name > notes.size() - pos || desc > notes.size() - pos - name)
            return {};
        const std::string_view owner = notes.substr(pos, h.n_namesz);
        const std::string_view text = notes.substr(pos + name, h.n_descsz);
        pos += name + desc;
        if (h.n_type == kVersionNoteType &&
            owner == std::string_view(kVersionNoteOwner, std::strlen(kVersionNoteOwner) + 1))
            return std::string(text.substr(0, text.find('\0')));
    }
    return {};
}

template <class Ehdr, class Shdr>
std::string readNotes(Reader& r) {
    auto head = r.at(0, sizeof(Ehdr));
    if (!head)
        return {};
    Ehdr eh;
    std::memcpy(&eh, head->data(), sizeof eh);
    if (eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 || eh.e_shnum > kMaxSections)
        return {};
    auto table = r.at(eh.e_shoff, std::uint64_t{eh.e_shnum} * sizeof(Shdr));
    if (!table)
        return {};
    for (std::size_t i = 0; i < eh.e_shnum; ++i) {
        Shdr sh;
        std::memcpy(&sh, table->data() + i * sizeof(Shdr), sizeof sh);
        if (sh.sh_type != SHT_NOTE || sh.sh_size > kMaxNoteSection)
            continue;
        auto bytes = r.at(sh.sh_offset, sh.sh_size);
        if (!bytes)
            continue;
        std::string v = versionInNotes(*bytes);
        if (!v.empty())
            return v;
    }
    return {};
}

}  // namespace

std::string ReadVersionNote(const std::filesystem::path& AFile) {
    Reader r(AFile);
    if (!r.ok())
        return {};
    auto ident = r.at(0, EI_NIDENT);
    if (!ident || std::memcmp(ident->data(), ELFMAG, SELFMAG) != 0 || (*ident)[EI_DATA] != ELFDATA2LSB)
        return {};
    if ((*ident)[EI_CLASS] == ELFCLASS64)
        return readNotes<Elf64_Ehdr, Elf64_Shdr>(r);
    if ((*ident)[EI_CLASS] == ELFCLASS32)
        return readNotes<Elf32_Ehdr, Elf32_Shdr>(r);
    return {};
}

}  // namespace platform
