/*
 * Builds a compound document as a tree of storages and streams in memory and turns it into a byte
 * image in one go at commit. Streams behave like small files over a string, each with its own
 * position. CommitDocument walks the tree from the root, has the image written by the cfb code,
 * then either keeps it in FLockBytes or puts it in place of the target file. Opening goes the
 * other way: Fill parses an image into a tree whose items are read-only, so a commit on it does
 * nothing. A document on disk can be committed once, because its temporary file is used up by
 * that.
 */
#include "export/xls/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <istream>
#include <ostream>
#include <random>

#include "export/xls/CompoundFile.h"
#include "platform/text/Text.h"

namespace xls {

namespace {

constexpr std::size_t kCopyPiece = 100000;

// Checks a UTF-8 name and returns it in UTF-16, the form in which names are compared. The length
// limit counts UTF-16 units, not bytes: twelve Chinese characters take 36 bytes in UTF-8 but only
// 12 units.
std::u16string ElementName(std::string_view AName, TCFileErrorCode AError) {
    std::u16string name = platform::text::utf8ToUtf16(AName);
    if (name.empty() || name.size() > cfb::kMaxNameUnits)
        throw ECFileError(AError);
    // The format forbids these in element names.
    for (const char16_t c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!')
            throw ECFileError(AError);
    return name;
}

// Child nodes point at the streams' own bytes instead of copying them, so the storage tree must
// stay unchanged until the image has been written from the nodes.
void BuildNodes(const TCFileStorage& AStorage, cfb::TNode& ANode) {
    for (int i = 0; i < AStorage.Count(); ++i) {
        const TCFileItem& item = AStorage.Items(i);
        cfb::TNode child;
        child.Name = platform::text::utf8ToUtf16(item.Name());
        if (const auto* stream = dynamic_cast<const TCFileStream*>(&item))
            child.Data = &stream->Data();
        else
            BuildNodes(static_cast<const TCFileStorage&>(item), child);
        ANode.Children.push_back(std::move(child));
    }
}

// write may take fewer bytes than offered, so the rest is offered again from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
// spinning without progress.
bool WriteAll(int AFd, const std::string& ABytes) {
    std::size_t done = 0;
    while (done < ABytes.size()) {
        const ssize_t n = ::write(AFd, ABytes.data() + done, ABytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// --- streams ---------------------------------------------------------------------

TCFileStream::TCFileStream(std::string AName, std::string AData, bool AReadOnly)
    : FData(std::move(AData)), FReadOnly(AReadOnly) {
    FName = std::move(AName);
}

int TCFileStream::Read(void* ABuffer, int ACount) {
    if (!ABuffer || ACount <= 0)
        return 0;
    // The position never exceeds the size, so the subtraction cannot wrap. With 10 bytes, position
    // 8 and a count of 5, two bytes are copied and the next call returns 0.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(ACount), FData.size() - FPosition);
    std::memcpy(ABuffer, FData.data() + FPosition, n);
    FPosition += n;
    return static_cast<int>(n);
}

int TCFileStream::Write(const void* ABuffer, int ACount) {
    if (FReadOnly || !ABuffer || ACount <= 0)
        return 0;
    const auto* bytes = static_cast<const char*>(ABuffer);
    const std::size_t n = static_cast<std::size_t>(ACount);
    if (FPosition == FData.size()) {
        FData.append(bytes, n);
    } else {
        // Overwrites in place and grows only by what sticks out: 5 bytes at position 8 of 10 make
        // the size 13 and replace the old bytes 8 and 9.
        if (FPosition + n > FData.size())
            FData.resize(FPosition + n);
        std::memcpy(FData.data() + FPosition, bytes, n);
    }
    FPosition += n;
    return ACount;
}

std::int64_t TCFileStream::Seek(std::int64_t AOffset, int AOrigin) {
    std::int64_t base = 0;
    if (AOrigin == 1)
        base = Position();
    else if (AOrigin == 2)
        base = Size();
    else if (AOrigin != 0)
        return -1;
    // Origin 2 with offset -4 on a 10-byte stream gives 6. The size itself is a valid position,
    // the one where Write appends.
    const std::int64_t to = base + AOffset;
    if (to < 0 || to > Size())
        return -1;
    FPosition = static_cast<std::size_t>(to);
    return to;
}

void TCFileStream::SetPosition(std::int64_t AValue) {
    // The test for negative values is needed on its own: Seek answers -1 on failure, so a
    // requested position of -1 would otherwise look like a success.
    if (AValue < 0 || Seek(AValue, 0) != AValue)
        throw ECFileError(ECFILE_STREAM_SETPOSITION);
}

// Low byte first whatever the machine's byte order: 0x1234 is stored as 34 12.
bool TCFileStream::WriteWord(std::uint16_t AValue) {
    const unsigned char b[2] = {static_cast<unsigned char>(AValue), static_cast<unsigned char>(AValue >> 8)};
    return Write(b, 2) == 2;
}

bool TCFileStream::WriteDWord(std::uint32_t AValue) {
    const unsigned char b[4] = {static_cast<unsigned char>(AValue), static_cast<unsigned char>(AValue >> 8),
                                static_cast<unsigned char>(AValue >> 16), static_cast<unsigned char>(AValue >> 24)};
    return Write(b, 4) == 4;
}

bool TCFileStream::WriteBytes(const void* ABuff, std::size_t ASize) {
    if (!ABuff)
        return false;
    return ASize == 0 || static_cast<std::size_t>(Write(ABuff, static_cast<int>(ASize))) == ASize;
}

// When only one byte is left, it is still consumed and the position moves to the end, while AValue
// keeps its old value.
bool TCFileStream::ReadWord(std::uint16_t& AValue) {
    unsigned char b[2];
    if (Read(b, 2) != 2)
        return false;
    AValue = static_cast<std::uint16_t>(b[0] | b[1] << 8);
    return true;
}

bool TCFileStream::ReadDWord(std::uint32_t& AValue) {
    unsigned char b[4];
    if (Read(b, 4) != 4)
        return false;
    AValue = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
             static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
}

bool TCFileStream::ReadBytes(void* ABuff, std::size_t ASize) {
    if (!ABuff)
        return false;
    return ASize == 0 || static_cast<std::size_t>(Read(ABuff, static_cast<int>(ASize))) == ASize;
}

// --- storages ----------------------------------------------------------------------

TCFileStorage::TCFileStorage(TCFile* AFile, std::string AName, bool AReadOnly) : FFile(AFile), FReadOnly(AReadOnly) {
    FName = std::move(AName);
}

TCFileStream& TCFileStorage::AddNewStream(std::string_view AName) {
    const std::u16string name = ElementName(AName, ECFILE_CREATE_STREAM);
    if (FReadOnly)
        throw ECFileError(ECFILE_CREATE_STREAM);
    for (const auto& item : FItems)
        if (cfb::CompareNames(platform::text::utf8ToUtf16(item->Name()), name) == 0)
            throw ECFileError(ECFILE_CREATE_STREAM);
    // The items are held by pointer, so the returned reference stays valid while FItems grows. The
    // constructor is private to the friends, which rules out make_unique.
    FItems.push_back(std::unique_ptr<TCFileStream>(new TCFileStream(std::string(AName), {}, false)));
    return static_cast<TCFileStream&>(*FItems.back());
}

TCFileStorage& TCFileStorage::AddNewStorage(std::string_view AName) {
    const std::u16string name = ElementName(AName, ECFILE_CREATE_STORAGE);
    if (FReadOnly)
        throw ECFileError(ECFILE_CREATE_STORAGE);
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
        if (cfb::CompareNames(platform::text::utf8ToUtf16((*it)->Name()), name) != 0)
            continue;
        if (!dynamic_cast<TCFileStorage*>(it->get()))
            throw ECFileError(ECFILE_CREATE_STORAGE);
        // The old storage goes with everything below it, and references into it become invalid.
        // The new one takes its place at the end of the list, not at the old index.
        FItems.erase(it);
        break;
    }
    FItems.push_back(std::unique_ptr<TCFileStorage>(new TCFileStorage(FFile, std::string(AName), false)));
    return static_cast<TCFileStorage&>(*FItems.back());
}

// Compares letter case too, unlike the check for taken names: "workbook" does not find "Workbook",
// yet cannot be added beside it.
TCFileItem* TCFileStorage::FindItem(std::string_view AName) const {
    for (const auto& item : FItems)
        if (item->Name() == AName)
            return item.get();
    return nullptr;
}

TCFileItem& TCFileStorage::Items(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        throw ERangeError("List index (" + std::to_string(AIndex) + ") out of bounds");
    return *FItems[AIndex];
}

void TCFileStorage::Commit() {
    if (!FReadOnly && this == FFile->FRoot.get())
        FFile->CommitDocument();
}

// --- documents ---------------------------------------------------------------------

TCFile::TCFile(TCFileCreateMode ACreateMode, const std::filesystem::path& AFileName) : FName(AFileName) {
    switch (ACreateMode) {
        case cfCreateNew: {
            std::error_code ec;
            if (AFileName.empty() || !AFileName.has_filename() || std::filesystem::is_directory(AFileName, ec))
                throw ECFileError(ECFILE_CREATE_DOCFILE);
            // The document goes to a temporary file beside the target, which
            // replaces it only once complete.
            std::random_device random;
            // O_EXCL refuses a name that exists, so no other file is overwritten; a clash draws
            // another number, up to 16 times, and any other error ends the attempts. Being in the
            // target's folder lets the later rename replace the target in one step.
            for (int attempt = 0; attempt < 16 && FTempFd < 0; ++attempt) {
                FTempName = AFileName;
                FTempName += ".tmp" + std::to_string(random() & 0xFFFFFF);
                FTempFd = ::open(FTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (FTempFd < 0 && errno != EEXIST)
                    break;
            }
            if (FTempFd < 0)
                throw ECFileError(ECFILE_CREATE_DOCFILE);
            FRoot.reset(new TCFileStorage(this, "Root Entry", false));
            break;
        }
        case cfCreateFromFile: {
            std::ifstream in(AFileName, std::ios::binary);
            if (!in)
                throw ECFileError(ECFILE_OPEN_DOCFILE);
            std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (in.bad())
                throw ECFileError(ECFILE_OPEN_DOCFILE);
            Fill(image, ECFILE_OPEN_DOCFILE);
            break;
        }
        case cfCreateNewInMemory:
            FInMemory = true;
            FRoot.reset(new TCFileStorage(this, "Root Entry", false));
            break;
    }
}

TCFile::TCFile(std::istream& AStream) : FInMemory(true) {
    ReadLockBytesFromStream(AStream);
    Fill(FLockBytes, ECFILE_CREATE_DOCFILE);
}

// A document destroyed without a commit removes its temporary file and leaves the target as it
// was.
TCFile::~TCFile() { DiscardTemporary(); }

// FTempFd also tells whether a temporary file is still pending; -1 means there is nothing to
// remove.
void TCFile::DiscardTemporary() {
    if (FTempFd < 0)
        return;
    ::close(FTempFd);
    FTempFd = -1;
    ::unlink(FTempName.c_str());
}

void TCFile::ReadLockBytesFromStream(std::istream& AStream) {
    // A stream left in a failed state would refuse the seek, so its flags are cleared first.
    AStream.clear();
    AStream.seekg(0);
    std::string piece(kCopyPiece, '\0');
    FLockBytes.clear();
    while (AStream) {
        AStream.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // The last, short read sets the fail flag but its bytes still count: 250000 bytes arrive
        // as 100000, 100000 and 50000, and then the loop ends.
        const std::streamsize n = AStream.gcount();
        if (n <= 0)
            break;
        FLockBytes.append(piece.data(), static_cast<std::size_t>(n));
    }
}

// AError lets the same parsing report a failure as the caller's kind, opening or creating.
void TCFile::Fill(std::string_view AImage, TCFileErrorCode AError) {
    std::vector<cfb::TElement> elements = cfb::ReadDocument(AImage, AError);
    FRoot.reset(new TCFileStorage(this, "Root Entry", true));
    std::function<void(std::vector<cfb::TElement>&, TCFileStorage&)> fill = [&](std::vector<cfb::TElement>& AList,
                                                                                TCFileStorage& AStorage) {
        for (cfb::TElement& e : AList) {
            std::string name = platform::text::utf16ToUtf8(e.Name);
            if (e.IsStorage) {
                auto storage = std::unique_ptr<TCFileStorage>(new TCFileStorage(this, std::move(name), true));
                // A storage's children are filled in before it is handed to its parent; stream
                // bytes are moved out of the parsed elements, which are spent afterwards.
                fill(e.Children, *storage);
                AStorage.FItems.push_back(std::move(storage));
            } else {
                AStorage.FItems.push_back(
                    std::unique_ptr<TCFileStream>(new TCFileStream(std::move(name), std::move(e.Data), true)));
            }
        }
    };
    fill(elements, *FRoot);
}

void TCFile::CommitDocument() {
    cfb::TNode root;
    BuildNodes(*FRoot, root);
    std::string image = cfb::WriteDocument(root);
    if (FInMemory) {
        FLockBytes = std::move(image);
        return;
    }
    if (FTempFd < 0)
        throw ECFileError(ECFILE_COMMIT_STORAGE);
    // A replaced file keeps its permissions.
    struct stat target {};
    if (::stat(FName.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        ::fchmod(FTempFd, target.st_mode & 07777);
    // The bytes are forced to disk before the rename, so the target's name does not come to stand
    // for data that was never stored. The result of close counts as well, since a write error may
    // show up only there.
    const bool written = WriteAll(FTempFd, image) && ::fsync(FTempFd) == 0;
    const bool closed = ::close(FTempFd) == 0;
    // Cleared before anything can raise, so the destructor does not close the descriptor a second
    // time.
    FTempFd = -1;
    if (!written || !closed || ::rename(FTempName.c_str(), FName.c_str()) != 0) {
        ::unlink(FTempName.c_str());
        throw ECFileError(ECFILE_COMMIT_STORAGE);
    }
}

void TCFile::SaveLockBytesToStream(std::ostream& AStream) {
    if (!FInMemory)
        return;
    // Brings the image up to date for a new document. One read from a stream has a read-only root,
    // so its bytes go out exactly as they came in.
    FRoot->Commit();
    for (std::size_t at = 0; at < FLockBytes.size(); at += kCopyPiece) {
        AStream.write(FLockBytes.data() + at,
                      static_cast<std::streamsize>(std::min(kCopyPiece, FLockBytes.size() - at)));
        if (!AStream)
            throw EWriteError("Stream write error");
    }
}

}  // namespace xls
