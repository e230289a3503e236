#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/xls/XlsErrors.h"

// The compound document that holds a workbook's stream: a root storage with
// named streams and storages, created new (on disk or in memory) or opened
// read-only from a file or a stream. Documents live in memory; a document
// on disk reaches its file when the root is committed, through a temporary
// file that replaces the target only when complete.
namespace xls {

class TCFile;

class TCFileItem {
public:
    virtual ~TCFileItem() = default;
    const std::string& Name() const { return FName; }

protected:
    std::string FName;  // UTF-8
};

class TCFileStream : public TCFileItem {
public:
    // Bytes moved; a stream opened read-only writes nothing.
    int Read(void* ABuffer, int ACount);
    int Write(const void* ABuffer, int ACount);
    // AOrigin: 0 from the start, 1 from the current position, 2 from the
    // end; positions stay within 0..Size. The new position, or -1 (and no
    // move) for a place outside the stream.
    std::int64_t Seek(std::int64_t AOffset, int AOrigin);
    std::int64_t Size() const { return static_cast<std::int64_t>(FData.size()); }
    std::int64_t Position() const { return static_cast<std::int64_t>(FPosition); }
    // Raises ECFILE_STREAM_SETPOSITION when the stream cannot get there.
    void SetPosition(std::int64_t AValue);

    // True when exactly that many bytes were moved.
    bool WriteWord(std::uint16_t AValue);
    bool WriteDWord(std::uint32_t AValue);
    bool WriteBytes(const void* ABuff, std::size_t ASize);
    bool ReadWord(std::uint16_t& AValue);
    bool ReadDWord(std::uint32_t& AValue);
    bool ReadBytes(void* ABuff, std::size_t ASize);

    // The stream's bytes.
    const std::string& Data() const { return FData; }

private:
    friend class TCFileStorage;
    friend class TCFile;
    TCFileStream(std::string AName, std::string AData, bool AReadOnly);

    std::string FData;
    std::size_t FPosition = 0;
    bool FReadOnly;
};

class TCFileStorage : public TCFileItem {
public:
    // Names are 1..31 UTF-16 units, unique in the storage ignoring letter
    // case. A new stream whose name is taken raises ECFILE_CREATE_STREAM; a
    // new storage replaces a storage of that name (ECFILE_CREATE_STORAGE
    // when a stream holds it).
    TCFileStream& AddNewStream(std::string_view AName);
    TCFileStorage& AddNewStorage(std::string_view AName);
    // The first child of exactly that name, nullptr when none.
    TCFileItem* FindItem(std::string_view AName) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    // ERangeError outside 0..Count-1.
    TCFileItem& Items(int AIndex) const;
    // The root of a new document writes the document out (to its file or
    // its memory image); other storages have nothing to commit.
    // ECFILE_COMMIT_STORAGE on failure.
    void Commit();

private:
    friend class TCFile;
    TCFileStorage(TCFile* AFile, std::string AName, bool AReadOnly);

    TCFile* FFile;
    bool FReadOnly;
    std::vector<std::unique_ptr<TCFileItem>> FItems;
};

enum TCFileCreateMode { cfCreateNew, cfCreateFromFile, cfCreateNewInMemory };

class TCFile {
public:
    // cfCreateNew: a new document for the file AFileName (a missing folder
    // raises ECFILE_CREATE_DOCFILE); cfCreateFromFile: the document in
    // AFileName, read-only (ECFILE_OPEN_DOCFILE); cfCreateNewInMemory: a new
    // document in memory.
    TCFile(TCFileCreateMode ACreateMode, const std::filesystem::path& AFileName = {});
    // The document held by the whole of AStream, read from its start;
    // ECFILE_CREATE_DOCFILE when it holds none.
    explicit TCFile(std::istream& AStream);
    ~TCFile();
    TCFile(const TCFile&) = delete;
    TCFile& operator=(const TCFile&) = delete;

    const std::filesystem::path& Name() const { return FName; }
    TCFileStorage& Root() { return *FRoot; }
    // The in-memory image (after the last commit), nullptr for a document on disk.
    const std::string* LockBytes() const { return FInMemory ? &FLockBytes : nullptr; }
    // An in-memory document: commits it, then copies its image into AStream
    // at its current position in pieces of 100000 bytes.
    void SaveLockBytesToStream(std::ostream& AStream);

private:
    friend class TCFileStorage;
    void ReadLockBytesFromStream(std::istream& AStream);
    void Fill(std::string_view AImage, TCFileErrorCode AError);
    void CommitDocument();
    void DiscardTemporary();

    std::filesystem::path FName;
    std::unique_ptr<TCFileStorage> FRoot;
    bool FInMemory = false;
    std::string FLockBytes;
    int FTempFd = -1;
    std::filesystem::path FTempName;
};

}  // namespace xls
