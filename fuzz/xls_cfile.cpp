// Fuzz target: the compound-document reader of the workbook writer. Whatever
// the bytes, it never reads outside them, hangs or raises anything but
// ECFileError; a document it reads, written again by the writer, reads back
// with the same elements and bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "export/xls/CFile.h"
#include "export/xls/CompoundFile.h"
#include "platform/text/Text.h"

namespace {

void Copy(const xls::TCFileStorage& AFrom, xls::TCFileStorage& ATo) {
    for (int i = 0; i < AFrom.Count(); ++i) {
        const xls::TCFileItem& item = AFrom.Items(i);
        if (const auto* stream = dynamic_cast<const xls::TCFileStream*>(&item)) {
            xls::TCFileStream& copy = ATo.AddNewStream(item.Name());
            copy.WriteBytes(stream->Data().data(), stream->Data().size());
        } else {
            // A new storage would replace one of an equal name: refused here
            // as the writer refuses such a stream.
            for (int k = 0; k < ATo.Count(); ++k)
                if (xls::cfb::CompareNames(platform::text::utf8ToUtf16(ATo.Items(k).Name()),
                                           platform::text::utf8ToUtf16(item.Name())) == 0)
                    throw xls::ECFileError(xls::ECFILE_CREATE_STORAGE);
            Copy(static_cast<const xls::TCFileStorage&>(item), ATo.AddNewStorage(item.Name()));
        }
    }
}

// The same elements with the same bytes (the order of a crafted document's
// tree need not be the writer's).
bool Same(const xls::TCFileStorage& A, const xls::TCFileStorage& B) {
    if (A.Count() != B.Count())
        return false;
    for (int i = 0; i < A.Count(); ++i) {
        const xls::TCFileItem* b = B.FindItem(A.Items(i).Name());
        if (!b)
            return false;
        const auto* sa = dynamic_cast<const xls::TCFileStream*>(&A.Items(i));
        const auto* sb = dynamic_cast<const xls::TCFileStream*>(b);
        if (!sa != !sb)
            return false;
        if (sa ? sa->Data() != sb->Data()
               : !Same(static_cast<const xls::TCFileStorage&>(A.Items(i)), static_cast<const xls::TCFileStorage&>(*b)))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<xls::TCFile> doc;
    try {
        doc = std::make_unique<xls::TCFile>(in);
    } catch (const xls::ECFileError&) {
        return 0;
    }
    std::string image;
    try {
        xls::TCFile copy(xls::cfCreateNewInMemory);
        Copy(doc->Root(), copy.Root());
        std::ostringstream out;
        copy.SaveLockBytesToStream(out);
        image = out.str();
    } catch (const xls::ECFileError&) {
        return 0;  // names the writer refuses (duplicates, forbidden characters)
    }
    std::istringstream again(image);
    xls::TCFile reread(again);
    if (!Same(doc->Root(), reread.Root()))
        __builtin_trap();
    return 0;
}
