// The file transfer's stream blocks, its offer checks, the received file in
// its folder, and the rate meter of the transfer frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "im/common/IMCommon.h"
#include "im/protocol/uIMClient.h"
#include "im/tests/IMTestSupport.h"
#include "im/transfer/uIMFileManager.h"
#include "im/transfer/uIMFileRateMeter.h"
#include "im/transfer/uIMFileStream.h"
#include "im/transfer/uIMFileTransfer.h"
#include "im/user/IMMessages.h"
#include "testkit/TempDir.h"
#include "testkit/standin/ImChatPeer.h"
#include "testkit/standin/ImFileServer.h"

using namespace im;
namespace fs = std::filesystem;

namespace {

// A tag is 38 characters: a GUID of 36 with its two braces. The offsets checked below rest on that
// length.
const std::string kTag = "{0123ABCD-4567-89EF-0123-456789ABCDEF}";

// Read in binary so that bytes compare unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A directory is listed in no particular order, so the names are sorted to make two listings
// comparable.
std::vector<std::string> namesIn(const fs::path& d) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(d))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(IMFileStream, IdentityBlockDataHeadersAndBlocks) {
    // The identity block is 46 bytes: start byte 0x77, a four-byte length with the high byte first
    // (0x2E is 46, the whole block), the function 0x03E9, the 38-byte tag from offset 7, and one
    // last byte at 45.
    const auto id = MakeIdentifyBlock(kTag, 100);
    const std::vector<std::uint8_t> head(id.begin(), id.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{0x77, 0, 0, 0, 0x2E, 0x03, 0xE9}));
    EXPECT_EQ(std::string(id.begin() + 7, id.begin() + 45), kTag);
    EXPECT_EQ(id[45], 100);

    // A data header is 84 bytes, the 46 as above and the tag once more. Its length field counts
    // header and data together: 84 + 100 = 184, which is 0xB8.
    const auto h = MakeDataHeader(kTag, 100);
    EXPECT_EQ(std::vector<std::uint8_t>(h.begin() + 1, h.begin() + 7),
              (std::vector<std::uint8_t>{0, 0, 0, 0xB8, 0x03, 0xEA}));
    EXPECT_EQ(h[45], 100);
    EXPECT_EQ(std::string(h.begin() + 46, h.end()), kTag);
    // Byte 45 holds just the low byte of the block's length, so 8192 (0x2000) leaves 0 there.
    EXPECT_EQ(MakeDataHeader(kTag, 8192)[45], 0);

    struct Case {
        std::uint64_t size;
        std::vector<std::pair<std::uint64_t, std::uint32_t>> blocks;
    };
    // The odd remainder goes first and full blocks of 8192 follow. 16385 is 2 * 8192 + 1, so one
    // byte is sent at offset 0, then blocks at 1 and 8193. An exact multiple still begins with an
    // empty block, and an empty file is that block alone.
    for (const Case& c : {Case{0, {{0, 0}}}, Case{100, {{0, 100}}}, Case{8192, {{0, 0}, {0, 8192}}},
                          Case{8193, {{0, 1}, {1, 8192}}}, Case{16385, {{0, 1}, {1, 8192}, {8193, 8192}}}}) {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> got;
        for (const FileBlock& b : FileBlocks(c.size))
            got.emplace_back(b.offset, b.length);
        EXPECT_EQ(got, c.blocks) << c.size;
    }
}

TEST(IMFileStream, HeadersAreReadOnlyWhenWellFormed) {
    const auto id = MakeIdentifyBlock(kTag, 7);
    const std::optional<FileStreamHeader> read = ReadStreamHeader(id.data(), id.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->connectTag, kTag);
    EXPECT_EQ(read->crcTag, 7);
    const auto end = MakeEndHeader(kTag, 100);
    ASSERT_TRUE(ReadStreamHeader(end.data(), end.size()));
    EXPECT_EQ(ReadStreamHeader(end.data(), end.size())->progress, 100);
    const auto data = MakeDataHeader(kTag, 8192);
    EXPECT_TRUE(ReadStreamHeader(data.data(), data.size()));

    // The block is taken by value, so each call spoils one byte of a fresh copy and a refusal can
    // be put down to that byte alone.
    const auto broken = [](auto block, std::size_t at, std::uint8_t value) {
        block[at] = value;
        return !ReadStreamHeader(block.data(), block.size()).has_value();
    };
    EXPECT_TRUE(broken(id, 0, 0x78));    // start tag
    EXPECT_TRUE(broken(id, 4, 0x2F));    // length field
    EXPECT_TRUE(broken(id, 6, 0xEA));    // function
    EXPECT_TRUE(broken(id, 7, 'x'));     // tag
    EXPECT_TRUE(broken(end, 50, 'x'));   // file tag
    // With 0x30 in that place the length field reads 0x3054, or 12372. Less the 84 of the header
    // this claims 12288 bytes of data.
    EXPECT_TRUE(broken(data, 3, 0x30));  // a block longer than 8192
    // One byte short of the 46 is refused, and so is a null pointer even when the length given
    // with it would do.
    EXPECT_FALSE(ReadStreamHeader(id.data(), 45));
    EXPECT_FALSE(ReadStreamHeader(nullptr, 46));
    // The first tag has the right shape but ends in G, which is no hex digit. The second has the
    // right length of 38 but no braces.
    EXPECT_FALSE(CheckConnectTag("{0123ABCD-4567-89EF-0123-456789ABCDEG}"));
    EXPECT_FALSE(CheckConnectTag("0123ABCD-4567-89EF-0123-456789ABCDEF00"));
}

TEST(IMFileOffer, NamesWithoutFoldersAndWhichOffersAreTaken) {
    struct Case {
        std::string offered;
        std::optional<std::string> name;
    };
    // Both kinds of slash separate folders on every platform, and what follows the last one is the
    // name. Nothing usable is left of an empty part, "." or "..", or a name with a control
    // character. 255 bytes is the longest name taken.
    for (const Case& c :
         {Case{"C:\\Users\\a\\行业周报.pdf", "行业周报.pdf"}, Case{"/home/a/x.txt", "x.txt"}, Case{"..\\..\\x", "x"},
          Case{"a/b\\c", "c"}, Case{"notes", "notes"}, Case{"", std::nullopt}, Case{".", std::nullopt},
          Case{"..", std::nullopt}, Case{"dir/", std::nullopt}, Case{"a/..", std::nullopt},
          Case{"a\x01.txt", std::nullopt}, Case{std::string(255, 'n'), std::string(255, 'n')},
          Case{std::string(256, 'n'), std::nullopt}})
        EXPECT_EQ(FileNameWithoutFolders(c.offered), c.name) << c.offered;

    // The third argument is the receiver's option: 0 takes files of any type, 1 refuses programs
    // whatever the case of their ending, and 2 refuses even a plain name. The name and size checks
    // hold under 0 as well.
    EXPECT_EQ(CheckFileOffer("setup.EXE", 10, 1), OfferVerdict::RefuseSilently);
    EXPECT_EQ(CheckFileOffer("a.ex", 10, 1), OfferVerdict::RefuseSilently);
    EXPECT_EQ(CheckFileOffer("notes", 10, 1), OfferVerdict::Accept);
    EXPECT_EQ(CheckFileOffer("d:\\x\\setup.EXE", 10, 0), OfferVerdict::Accept);
    EXPECT_EQ(CheckFileOffer("notes", 10, 2), OfferVerdict::RefuseSilently);
    EXPECT_EQ(CheckFileOffer("..", 10, 0), OfferVerdict::RefuseSilently);
    EXPECT_EQ(CheckFileOffer("big.iso", kMaxFileSize, 0), OfferVerdict::Accept);
    // An oversized file has a verdict of its own, so the caller can tell it from the silent
    // refusals. The limit itself is still accepted.
    EXPECT_EQ(CheckFileOffer("big.iso", kMaxFileSize + 1, 0), OfferVerdict::RefuseTooLarge);

    // The limit of 10 << 20 bytes is inclusive, and a false third argument refuses a picture of
    // any size, here a single byte.
    EXPECT_TRUE(AcceptPictureOffer(10u << 20, 10u << 20, true));
    EXPECT_FALSE(AcceptPictureOffer((10u << 20) + 1, 10u << 20, true));
    EXPECT_FALSE(AcceptPictureOffer(1, 10u << 20, false));
}

TEST(IMReceiveFile, WritesOnlyTheOfferedBytesUnderAFreeNameInItsFolder) {
    testkit::TempDir dir("recv");
    const fs::path folder = dir.path() / "ReceiveFile";
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(folder);
    fs::create_directories(outside);
    // These temporaries are closed at the end of their statements, so the contents are on disk
    // before the receives begin. The link points out of the folder to show whether a receive would
    // write through it.
    std::ofstream(folder / "a.txt") << "kept";
    std::ofstream(outside / "x") << "outside";
    fs::create_symlink(outside / "x", folder / "link");

    const std::string payload(150, 'p');
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.data());
    std::string error;

    struct Case {
        std::string offered;
        std::string landed;
    };
    // The cases run in order and their files pile up. "../x" lands as x, so the next two offers of
    // an x become "x (1)" and "x (2)". The number goes before the ending, and a symbolic link
    // counts as a taken name.
    for (const Case& c : {Case{"a.txt", "a (1).txt"}, Case{"a.txt", "a (2).txt"}, Case{"../x", "x"},
                          Case{"/etc/x", "x (1)"}, Case{"link", "link (1)"}, Case{"..\\outside\\x", "x (2)"}}) {
        TIMReceiveFile f;
        ASSERT_TRUE(f.Open(folder, c.offered, 100, error)) << error;
        // Write returns how many bytes it took. With 100 offered, the first 60 fit, 40 of the next
        // 90 complete the file, and after that nothing is taken.
        EXPECT_EQ(f.Write(bytes, 60), 60u);
        EXPECT_EQ(f.Write(bytes, 90), 40u);  // a server sending more: the rest is not the file's
        EXPECT_EQ(f.Write(bytes, 10), 0u);
        const std::optional<fs::path> landed = f.Finish();
        ASSERT_TRUE(landed) << c.offered;
        EXPECT_EQ(*landed, folder / c.landed);
        EXPECT_EQ(readAll(*landed), std::string(100, 'p'));
    }
    EXPECT_EQ(readAll(folder / "a.txt"), "kept");
    EXPECT_EQ(readAll(outside / "x"), "outside");
    EXPECT_EQ(namesIn(outside), (std::vector<std::string>{"x"}));

    // Short, cancelled and refused receives leave nothing behind.
    const std::vector<std::string> before = namesIn(folder);
    {
        // The inner scope matters: the third file is given up by its destructor, so the folder can
        // be compared only after the block has closed. The first has 99 of 100 bytes, and Finish
        // refuses it by that single byte.
        TIMReceiveFile shortOne;
        ASSERT_TRUE(shortOne.Open(folder, "short.bin", 100, error));
        shortOne.Write(bytes, 99);
        EXPECT_FALSE(shortOne.Finish());
        TIMReceiveFile cancelled;
        ASSERT_TRUE(cancelled.Open(folder, "c.bin", 100, error));
        cancelled.Write(bytes, 10);
        cancelled.Abandon();
        TIMReceiveFile dropped;  // destroyed mid-way
        ASSERT_TRUE(dropped.Open(folder, "d.bin", 100, error));
        dropped.Write(bytes, 10);
    }
    EXPECT_EQ(namesIn(folder), before);
    TIMReceiveFile bad;
    // Open fails on a name that leaves nothing usable, and on a folder that does not exist.
    EXPECT_FALSE(bad.Open(folder, "..", 1, error));
    EXPECT_FALSE(bad.Open(folder / "missing", "a", 1, error));

    // A file offered with 0 bytes is complete without any Write, so Finish must give a path and
    // leave an empty file there.
    TIMReceiveFile empty;
    ASSERT_TRUE(empty.Open(folder, "empty.txt", 0, error));
    const std::optional<fs::path> none = empty.Finish();
    ASSERT_TRUE(none);
    EXPECT_EQ(fs::file_size(*none), 0u);
}

TEST(IMFileRateMeter, RatesStallsAndTexts) {
    TIMFileRateMeter m;
    std::vector<double> shown;
    m.OnUpdateRate = [&](double r) { shown.push_back(r); };
    const std::int64_t t0 = 50'000'000;  // late in the day: the first rate is still measured from the start
    m.BeginWork(t0);
    // Byte counts are totals since the start, not increments. This call falls within 500 ms and
    // reports nothing; the next one has 100 KB after 1000 ms, which gives 100.0 and not 150.0.
    m.UpdateFileRate(50 * 1024, t0 + 400);  // under 500 ms: the bar moves, not the rate
    EXPECT_TRUE(shown.empty());
    m.UpdateFileRate(100 * 1024, t0 + 1000);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(shown[0], 100.0);
    // The stall is measured from the last update, at 1000 ms, and must exceed two seconds. At 3000
    // nothing is reported, at 3001 a rate of 0 is.
    m.Tick(t0 + 3000);  // exactly 2 s: not yet stalled
    EXPECT_EQ(shown.size(), 1u);
    m.Tick(t0 + 3001);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], 0.0);
    EXPECT_EQ(RateText(shown[1]), "0.0KB/s");
    // Colours keep red in the lowest byte and blue in the highest. Both 10 and 80 still belong to
    // the plain range, and blue begins just above 80.
    EXPECT_EQ(RateColour(0), 0x0000FFu);  // red
    EXPECT_EQ(RateColour(10), 0u);
    EXPECT_EQ(RateColour(80), 0u);
    EXPECT_EQ(RateColour(80.5), 0xFF0000u);  // blue
    EXPECT_EQ(RateText(1024.04), "1,024.0KB/s");
    EXPECT_EQ(SizeText(524288, 20 * 1048576), "0.500M / 20.000M");
    // The ull suffix is needed: 2048 * 1048576 is 2^31, one more than a 32-bit int can hold.
    EXPECT_EQ(SizeText(0, 2048ull * 1048576), "0.000M / 2,048.000M");
}

// --- both ends through the stand-in relay ------------------------------------------

namespace {

// Both results start as Stopped, so a side that returns early, because it could not connect or
// open its file, never looks like a success.
struct Transfer {
    StreamResult sent = StreamResult::Stopped, received = StreamResult::Stopped;
    std::optional<fs::path> landed;
};

// Sends `file` from one peer to the other through the relay, the receiver
// expecting `offered` bytes.
Transfer runTransfer(testkit::standin::ImFileServer& relay, const fs::path& file, std::uint64_t offered,
                     const fs::path& folder, const std::string& name) {
    // The remainder plus 10 is always a two-digit number, from 10 to 99, which keeps the tag at 38
    // characters. An offer of 100 bytes gives 100 % 90 + 10 = 20.
    const std::string senderTag = "{11111111-2222-3333-4444-5555555555" + std::to_string(offered % 90 + 10) + "}";
    const std::string receiverTag = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEE" + std::to_string(offered % 90 + 10) + "}";
    const std::uint64_t size = fs::file_size(file);
    // The pairing must be known before either side connects, since each gives the relay just its
    // own tag. The size is the file's real one, even when the receiver was told another.
    relay.Pair(senderTag, receiverTag, size);
    Transfer t;
    std::atomic<bool> stop{false};
    // The two threads write different fields of t, and those are read after both joins, so no lock
    // is needed. The joins also keep the locals captured by reference alive for as long as a
    // thread uses them.
    std::thread receiver([&] {
        platform::net::TcpSocket s;
        if (ConnectToFileServer(s, "127.0.0.1", relay.port(), receiverTag, 0) != 0)
            return;
        TIMReceiveFile f;
        std::string error;
        if (!f.Open(folder, name, offered, error))
            return;
        std::atomic<std::uint64_t> progress{0};
        t.received = ReceiveFileStream(s, f, progress, stop, std::chrono::seconds(20));
        // The file is finished only after a successful stream. Otherwise it goes out of scope
        // unfinished, and its destructor clears away what had been written.
        if (t.received == StreamResult::Success)
            t.landed = f.Finish();
    });
    std::thread sender([&] {
        platform::net::TcpSocket s;
        if (ConnectToFileServer(s, "127.0.0.1", relay.port(), senderTag, static_cast<std::uint8_t>(size)) != 0)
            return;
        std::atomic<std::uint64_t> progress{0};
        t.sent = SendFileStream(s, file, senderTag, progress, stop, std::chrono::seconds(20));
    });
    sender.join();
    receiver.join();
    return t;
}

std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    // 131 * i alone repeats every 256 bytes, so every block of 8192 would look the same. Adding i
    // / 8192 shifts each block by one, and a swapped or repeated neighbour no longer passes the
    // comparison.
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + i / 8192) & 0xFF);
    return s;
}

}  // namespace

TEST(IMFileRelay, FilesArriveByteForByteInTheirBlocks) {
    testkit::TempDir dir("relay");
    testkit::standin::ImFileServer relay;
    fs::create_directories(dir.path() / "in");
    // The sizes stand on the edges of the block rule: nothing, less than one block, exactly one,
    // one byte more, and 20 MB, which is 2560 full blocks after an empty first one.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{100}, std::size_t{8192}, std::size_t{8193}, std::size_t{20} << 20}) {
        const fs::path file = dir.path() / ("f" + std::to_string(size));
        const std::string bytes = pattern(size);
        std::ofstream(file, std::ios::binary) << bytes;
        // The relay is shared by all the rounds and its list of headers grows, so each round
        // counts from where the last one ended.
        const std::size_t headersBefore = relay.DataHeaders().size();
        const Transfer t = runTransfer(relay, file, size, dir.path() / "in", "C:\\Users\\a\\f" + std::to_string(size));
        EXPECT_EQ(t.sent, StreamResult::Success) << size;
        ASSERT_EQ(t.received, StreamResult::Success) << size;
        ASSERT_TRUE(t.landed);
        EXPECT_EQ(*t.landed, dir.path() / "in" / ("f" + std::to_string(size)));
        // Compared as a plain truth value, so a mismatch prints the size and not two contents of
        // up to 20 MB.
        EXPECT_TRUE(readAll(*t.landed) == bytes) << size;
        const std::vector<std::string> headers = relay.DataHeaders();
        const std::size_t blocks = headers.size() - headersBefore;
        if (size == 100) {
            ASSERT_EQ(blocks, 1u);
            // The length 4 must be given, because the literals contain zero bytes and would
            // otherwise end at the first. 0x54 is the 84-byte header alone, and 0x2054 is 84 +
            // 8192.
            EXPECT_EQ(headers.back().substr(1, 4), std::string("\0\0\0\xB8", 4));
        } else if (size == 8192) {
            ASSERT_EQ(blocks, 2u);
            EXPECT_EQ(headers[headersBefore].substr(1, 4), std::string("\0\0\0\x54", 4));  // the empty first block
            EXPECT_EQ(headers.back().substr(1, 4), std::string("\0\0\x20\x54", 4));
        }
    }
    const std::vector<std::string> ids = relay.Identities();
    ASSERT_FALSE(ids.empty());
    const std::string& last = ids.back();  // the 20 MB sender or receiver
    EXPECT_EQ(last.size(), 46u);
    EXPECT_EQ(last.substr(0, 7), std::string("\x77\0\0\0\x2E\x03\xE9", 7));
    EXPECT_EQ(relay.Relayed(), 5);
}

TEST(IMFileRelay, MoreBytesThanOfferedAreNotTheFilesAndAShortStreamIsNoSuccess) {
    testkit::TempDir dir("relay");
    testkit::standin::ImFileServer relay;
    fs::create_directories(dir.path() / "in");
    const fs::path file = dir.path() / "hundred";
    std::ofstream(file, std::ios::binary) << pattern(100);

    relay.SetTrailingGarbage(500);
    // The relay adds 500 bytes behind the file. The receiver stops at the 100 it was offered, so
    // the surplus neither fails the transfer nor reaches the disk.
    Transfer more = runTransfer(relay, file, 100, dir.path() / "in", "more.bin");
    ASSERT_EQ(more.received, StreamResult::Success);
    EXPECT_EQ(readAll(*more.landed), pattern(100));

    relay.SetTrailingGarbage(0);
    // Now the receiver expects 200 bytes from a file of 100. The stream ends early, which is a
    // network error, and the final listing shows that no partial file remains.
    Transfer shortOne = runTransfer(relay, file, 200, dir.path() / "in", "short.bin");
    EXPECT_EQ(shortOne.received, StreamResult::NetError);
    EXPECT_FALSE(shortOne.landed);
    EXPECT_EQ(namesIn(dir.path() / "in"), (std::vector<std::string>{"more.bin"}));
}

TEST(IMTransferCounts, FiftySendersFourFilesAWindowPicturesCountButPass) {
    EXPECT_EQ(OfferedFileName("/home/u/报告/行业周报.pdf"), "行业周报.pdf");
    TIMTransferCounts c;
    using K = TIMTransferCounts::Kind;
    // 49 file senders in windows of their own, then a picture: 50 senders.
    for (int i = 0; i < 49; ++i)
        ASSERT_TRUE(c.ApplySender("f" + std::to_string(i), 1000 + i, K::File)) << i;
    EXPECT_TRUE(c.ApplySender("p0", 1, K::Picture));
    EXPECT_EQ(c.SenderCount(), 50u);
    // At 50 senders another file is refused but a picture still enters, making 51. Removing one
    // file and two pictures leaves 48, so f50 then fits as the 49th.
    EXPECT_FALSE(c.ApplySender("f50", 2, K::File));   // the 51st: "已超出传输上限!"
    EXPECT_TRUE(c.ApplySender("p1", 2, K::Picture));  // pictures count but pass
    c.Remove("f0");
    c.Remove("p0");
    c.Remove("p1");
    EXPECT_TRUE(c.ApplySender("f50", 2, K::File));
    // This refusal is not the limit, as there are only 49 senders: the same tag cannot be entered
    // twice.
    EXPECT_FALSE(c.ApplySender("f50", 2, K::File));  // a tag once

    // One window: four file transfers, either way; pictures beside them.
    TIMTransferCounts w;
    EXPECT_TRUE(w.ApplySender("a", 7, K::File));
    EXPECT_TRUE(w.ApplyReceiver("b", 7, K::File));
    EXPECT_TRUE(w.ApplyReceiver("c", 7, K::File));
    EXPECT_TRUE(w.ApplySender("d", 7, K::File));
    // Sending and receiving share the window's four places, so "e" is refused both ways. A refused
    // tag is not kept, which is why the same "e" can enter window 8 afterwards. The picture does
    // not raise the count of window 7.
    EXPECT_FALSE(w.ApplyReceiver("e", 7, K::File));
    EXPECT_FALSE(w.ApplySender("e", 7, K::File));
    EXPECT_TRUE(w.ApplyReceiver("e", 8, K::File));
    EXPECT_TRUE(w.ApplyReceiver("pic", 7, K::Picture));
    EXPECT_EQ(w.FileTransfersOf(7), 4);

    // Asking also removes the entry, so a remembered cancellation answers yes a single time.
    w.RememberCancel("late");
    EXPECT_TRUE(w.IsReceiverInCancelList("late"));
    EXPECT_FALSE(w.IsReceiverInCancelList("late"));  // once
}

TEST(IMFileOffer, NoticeLinesEscapeNamesAndLinkOnlyTheirFolder) {
    // The last argument chooses the wording: true is the side that receives, false the side that
    // sends. Only a successful receive is turned into a link below; a refusal or network error
    // stays plain text.
    EXPECT_EQ(TransferNoticeHtml("/r", "a.txt", tfrRefuse, true), "a.txt————已拒绝");
    EXPECT_EQ(TransferNoticeHtml("/r", "a.txt", tfrRefuse, false), "a.txt————对方已拒绝");
    EXPECT_EQ(TransferNoticeHtml("/r", "<img src=x onerror=e()>.txt", tfrNetArror, true),
              "&lt;img src=x onerror=e()&gt;.txt————网络故障");
    // Name and folder are escaped for the places they stand in. The quote in the folder would
    // otherwise end the href attribute early, and the tags in the name would become markup.
    const std::string link = TransferNoticeHtml("/r/李\"静", "<b>周报</b>.pdf", tfrSuccess, true);
    EXPECT_EQ(link, "<A href=\"about:!!(01)/r/李&quot;静\">&lt;b&gt;周报&lt;/b&gt;.pdf(接收成功)</A>");
    EXPECT_EQ(TransferResultText(tfrSuccess, false), "传送成功");
    EXPECT_EQ(TransferResultText(tfrCancelDest, true), "对方已取消");
}

// --- two users' transfers through the IM server and the relay ------------------------------

namespace {

using imtest::kUserA;
using imtest::kUserB;

// What one side's windows were told.
struct Seen {
    std::vector<std::string> notices, statuses, boxes, fileEnded;
    std::vector<std::pair<std::string, bool>> picEnded;
    std::vector<TFileMsgSendFile> offers;
    std::uint64_t progress = 0;
    int succeeded = 0;
    TIMTransferEvents events() {
        // The callbacks keep a pointer to this object, so it must stay where it is and outlive the
        // manager they are given to. File and picture offers share one list in order of arrival;
        // FileType tells them apart, and progress keeps the latest value only.
        TIMTransferEvents e;
        e.OnNotice = [this](std::uint32_t, std::unique_ptr<TIMSendMsgInfoRec> n) { notices.push_back(n->MsgInfo); };
        e.OnStatus = [this](const std::string&, const std::string& s) { statuses.push_back(s); };
        e.OnMessageBox = [this](const std::string& s) { boxes.push_back(s); };
        e.OnFileEnded = [this](std::uint32_t, const std::string& t) { fileEnded.push_back(t); };
        e.OnPictureEnded = [this](std::uint32_t, const std::string& t, bool a) { picEnded.emplace_back(t, a); };
        e.OnFileOffer = [this](const TFileMsgSendFile& o) { offers.push_back(o); };
        e.OnPictureOffer = [this](const TFileMsgSendFile& o) { offers.push_back(o); };
        e.OnProgress = [this](const std::string&, std::uint64_t b) { progress = b; };
        e.OnSucceeded = [this](const std::string&) { ++succeeded; };
        return e;
    }
};

// The managers refer to the clients and write into the two Seen objects, so those are declared
// ahead of them. If either user cannot connect, the constructor stops early and both managers stay
// null, which the tests check first.
struct TransferRig {
    imtest::IMFolder folder;
    testkit::standin::ImFileServer relay;
    imtest::IMServer server;
    ZrPtr<IBaseNimraClient> a = server.connect("A"), b = server.connect("B");
    platform::MsgTarget main;
    std::unique_ptr<TIMClient> ca, cb;
    Seen seenA, seenB;
    std::unique_ptr<TIMFileManager> ma, mb;
    fs::path recv = fs::path(folder.dir().path()) / "recv";
    int recvFileType = 0;

    TransferRig() {
        fs::create_directories(recv);
        // The IM server's file-server part: its address, and the pairing.
        server.answer([this](const testkit::NimraRequest& r) {
            return imtest::answerFileServer(
                r, relay.port(),
                [this](const std::string& s, const std::string& rt, std::uint64_t n) { relay.Pair(s, rt, n); });
        });
        if (!a || !b)
            return;
        ca = std::make_unique<TIMClient>(a, main.handle());
        cb = std::make_unique<TIMClient>(b, main.handle());
        ma = std::make_unique<TIMFileManager>(*ca, main.handle(), seenA.events());
        mb = std::make_unique<TIMFileManager>(*cb, main.handle(), seenB.events());
        ma->SetSelfId(kUserA);
        mb->SetSelfId(kUserB);
        // The option is read through a callback and not copied, so a test can change recvFileType
        // in the middle and the next offer already meets the new value.
        mb->RecvFileType = [this] { return recvFileType; };
        mb->IsPicturePeer = [](std::uint32_t from) { return from == kUserA; };
        ma->InitCallBack();
        mb->InitCallBack();
    }
    // The managers must go before any member. recvFileType is declared after them and would
    // otherwise end first, while B's callback still reads it.
    ~TransferRig() {
        ma.reset();
        mb.reset();
    }
    bool pump(const std::function<bool()>& c, std::chrono::milliseconds t = std::chrono::seconds(20)) {
        return imtest::pumpUntil(main, c, t);
    }
    // The stream closes on return, so callers find the full size on disk. Contents follow from the
    // position, so lost or shifted bytes show up in a comparison.
    fs::path file(const std::string& name, std::size_t size) {
        const fs::path p = fs::path(folder.dir().path()) / name;
        std::ofstream out(p, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i)
            out.put(char((i * 131 + i / 7) & 0xFF));
        return p;
    }
    // A offers the file; B's window takes the offer into the receive folder.
    std::string offer(const fs::path& f) {
        const std::string tag = NewGuidString();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string. The sender must be entered under its tag before the
        // notice for that tag can go out.
        EXPECT_TRUE(ma->ApplyAFileSender(tag, kUserB, f));
        ma->SendNotifyToDest(tag);
        return tag;
    }
};

}  // namespace

TEST(IMFileManager, FilesOfEverySizeArriveByteForByteThroughTheRelay) {
    TransferRig rig;
    ASSERT_TRUE(rig.ma && rig.mb);
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{100}, std::size_t{8192}, std::size_t{8193}, std::size_t{20} << 20}) {
        const fs::path sent = rig.file("f" + std::to_string(size) + ".bin", size);
        // The event lists keep growing over the rounds, so each wait is for more than was there
        // before, not for a fixed number.
        const std::size_t offersBefore = rig.seenB.offers.size(), endsA = rig.seenA.fileEnded.size(),
                          endsB = rig.seenB.fileEnded.size();
        const std::string tag = rig.offer(sent);
        ASSERT_TRUE(rig.pump([&] { return rig.seenB.offers.size() > offersBefore; })) << size;
        const TFileMsgSendFile o = rig.seenB.offers.back();
        EXPECT_EQ(o.FileName, sent.filename().string());  // a base name only
        EXPECT_EQ(o.FileSize, size);
        ASSERT_EQ(rig.mb->ApplyAFileReceiver(o, rig.recv), TIMFileManager::TApply::Created);
        // 0 takes the offer and starts the transfer, 1 refuses it. The receiver has to be created
        // first, since the answer is given by tag alone.
        rig.mb->SendFileNofify(tag, 0);
        ASSERT_TRUE(rig.pump([&] { return rig.seenA.fileEnded.size() > endsA && rig.seenB.fileEnded.size() > endsB; }))
            << size;
        EXPECT_EQ(rig.ma->ResultOf(tag), tfrSuccess) << size;
        EXPECT_EQ(rig.mb->ResultOf(tag), tfrSuccess) << size;
        const fs::path got = rig.mb->ReceivedFile(tag);
        EXPECT_EQ(got.parent_path(), rig.recv);
        EXPECT_EQ(readAll(got), readAll(sent)) << size;
        EXPECT_NE(rig.seenA.notices.back().find("传送成功"), std::string::npos);
        EXPECT_NE(rig.seenB.notices.back().find("(接收成功)"), std::string::npos);
        // Deleted on both sides only after result, path and notices were read, as those are looked
        // up by this tag.
        rig.ma->DeleteAFileApply(tag);
        rig.mb->DeleteAFileApply(tag);
    }
    EXPECT_EQ(rig.seenB.progress, std::uint64_t{20} << 20);
    // The relay saw each side's identity block; the sender's carries the
    // size's low byte (8193: 0x01).
    int senders8193 = 0;
    // Of the sizes sent, only 8193 (0x2001) has 1 as its low byte: 100 gives 0x64 and the others
    // give 0, as every receiver does. Exactly one identity block may therefore match.
    for (const std::string& id : rig.relay.Identities()) {
        ASSERT_EQ(id.size(), kIdentifySize);
        EXPECT_EQ(id.substr(0, 7), std::string("\x77\0\0\0\x2E\x03\xE9", 7));
        senders8193 += id[45] == 1;
    }
    EXPECT_EQ(senders8193, 1);
    EXPECT_EQ(rig.relay.Relayed(), 5);
    for (const char* s : {"等待对方确认", "正在通讯", "建立连接", "文件发送中"})
        EXPECT_NE(std::find(rig.seenA.statuses.begin(), rig.seenA.statuses.end(), s), rig.seenA.statuses.end()) << s;
    EXPECT_NE(std::find(rig.seenB.statuses.begin(), rig.seenB.statuses.end(), "文件接收中"), rig.seenB.statuses.end());
}

TEST(IMFileManager, RefusalsCancelsAndTheOptionsFilter) {
    TransferRig rig;
    ASSERT_TRUE(rig.ma && rig.mb);
    const fs::path f = rig.file("报告.txt", 300);

    // Refused by the receiver's window.
    std::string tag = rig.offer(f);
    ASSERT_TRUE(rig.pump([&] { return rig.seenB.offers.size() == 1; }));
    ASSERT_EQ(rig.mb->ApplyAFileReceiver(rig.seenB.offers[0], rig.recv), TIMFileManager::TApply::Created);
    // The refusal ends the transfer on both sides, but each is told from its own point of view: B
    // refused, A was refused by the other.
    rig.mb->SendFileNofify(tag, 1);
    ASSERT_TRUE(rig.pump([&] { return rig.seenA.fileEnded.size() == 1; }));
    EXPECT_NE(rig.seenB.notices.back().find("报告.txt————已拒绝"), std::string::npos) << rig.seenB.notices.back();
    EXPECT_NE(rig.seenA.notices.back().find("报告.txt————对方已拒绝"), std::string::npos);
    rig.ma->DeleteAFileApply(tag);
    rig.mb->DeleteAFileApply(tag);

    // Cancelled before the receiver's window took the offer: when it does,
    // it shows the peer's cancellation and makes no receiver.
    tag = rig.offer(f);
    ASSERT_TRUE(rig.pump([&] { return rig.seenB.offers.size() == 2; }));
    rig.ma->CancelSend(tag);
    EXPECT_NE(rig.seenA.notices.back().find("已取消"), std::string::npos);
    // B gets no event to wait for when the cancellation arrives, so a fixed time is pumped. The
    // offer kept from before is then applied late, as a slow user would do it.
    imtest::pumpFor(rig.main, std::chrono::milliseconds(300));
    EXPECT_EQ(rig.mb->ApplyAFileReceiver(rig.seenB.offers[1], rig.recv), TIMFileManager::TApply::PeerCancelled);
    EXPECT_FALSE(rig.mb->Has(tag));
    EXPECT_NE(rig.seenB.notices.back().find("对方已取消"), std::string::npos);
    rig.ma->DeleteAFileApply(tag);

    // "RecvFileType" 1: programs are refused without a word, other names pass.
    rig.recvFileType = 1;
    const std::size_t endsBefore = rig.seenA.fileEnded.size();
    for (const char* name : {"setup.EXE", "a.ex"})
        rig.offer(rig.file(name, 10));
    // Both refusals end the transfer at A, while B's list of offers stays at two: the filter acts
    // before the window hears of them.
    ASSERT_TRUE(rig.pump([&] { return rig.seenA.fileEnded.size() == endsBefore + 2; }));
    EXPECT_EQ(rig.seenB.offers.size(), 2u);
    EXPECT_NE(rig.seenA.notices.back().find("对方已拒绝"), std::string::npos);
    rig.offer(rig.file("notes", 10));
    ASSERT_TRUE(rig.pump([&] { return rig.seenB.offers.size() == 3; }));
    EXPECT_EQ(rig.seenB.offers[2].FileName, "notes");
}

TEST(IMFileManager, PicturesArriveInTheirFolderAndFiftySendersAreTheLimit) {
    TransferRig rig;
    ASSERT_TRUE(rig.ma && rig.mb);
    const fs::path pic = rig.file("{PIC}.png", 5000);
    const fs::path temp = fs::path(rig.folder.dir().path()) / "temp";
    fs::create_directories(temp);
    const std::string tag = NewGuidString();
    ASSERT_TRUE(rig.ma->ApplyAPicSender(tag, kUserB, pic));
    rig.ma->SendNotifyToDest(tag);
    ASSERT_TRUE(rig.pump([&] { return rig.seenB.offers.size() == 1; }));
    EXPECT_EQ(rig.seenB.offers[0].FileType, 2);
    // Unlike a file, a picture needs no answer from the user: creating its receiver is enough to
    // start the transfer, so no SendFileNofify follows.
    ASSERT_EQ(rig.mb->ApplyAPicReceiver(rig.seenB.offers[0], temp), TIMFileManager::TApply::Created);
    ASSERT_TRUE(rig.pump([&] { return !rig.seenB.picEnded.empty() && !rig.seenA.picEnded.empty(); }));
    // The flag says which side the picture ended on: true where it was received, false where it
    // was sent.
    EXPECT_EQ(rig.seenB.picEnded[0], std::make_pair(tag, true));
    EXPECT_EQ(rig.seenA.picEnded[0], std::make_pair(tag, false));
    EXPECT_EQ(readAll(temp / "{PIC}.png"), readAll(pic));
    EXPECT_TRUE(rig.seenB.notices.empty());  // pictures show no notice lines

    // 50 senders, files and pictures together: the 51st file is refused,
    // a picture still passes.
    rig.ma->DeleteAFileApply(tag);
    const fs::path f = rig.file("x.txt", 1);
    // With the first picture deleted, 30 pictures and 20 files make exactly 50. Each file goes to
    // a user of its own, so the limit of four per window cannot be what refuses the next one.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(rig.ma->ApplyAPicSender(NewGuidString(), kUserB, pic));
    for (std::uint32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(rig.ma->ApplyAFileSender(NewGuidString(), 30000 + i, f));  // one window each
    EXPECT_FALSE(rig.ma->ApplyAFileSender(NewGuidString(), 31000, f));
    EXPECT_EQ(rig.seenA.boxes, (std::vector<std::string>{"已超出传输上限!"}));
    EXPECT_TRUE(rig.ma->ApplyAPicSender(NewGuidString(), kUserB, pic));

    // A picture larger than any receiver takes is not offered.
    const fs::path big = rig.file("{BIG}.png", 1);
    // The file is stretched to one byte over the 10 MB limit, so the refusal comes from the size
    // alone.
    fs::resize_file(big, (10u << 20) + 1);
    EXPECT_FALSE(rig.ma->ApplyAPicSender(NewGuidString(), kUserB, big));
}

// A receiver goes where its own IM server's 1901 points, never to the host a
// peer's 1902 names.
TEST(IMFileManager, AReceiverConnectsOnlyToTheFileServerItsServerNames) {
    TransferRig rig;
    ASSERT_TRUE(rig.ma && rig.mb);
    const std::string tag = NewGuidString();
    // A's plain client sends the offer without its manager, so there is no sender behind it. The
    // test needs just B's behaviour, and the messages can be sent in whatever order it wants.
    rig.ca->SendFileNotify(kUserB, tag, "a.txt", 10, 1);
    ASSERT_TRUE(rig.pump([&] { return rig.seenB.offers.size() == 1; }));
    ASSERT_EQ(rig.mb->ApplyAFileReceiver(rig.seenB.offers[0], rig.recv), TIMFileManager::TApply::Created);
    rig.mb->SendFileNofify(tag, 0);
    rig.ca->NotifyFileServerAdd(kUserB, tag, "203.0.113.9", 9);
    // B asks its own server and connects to the relay it names.
    ASSERT_TRUE(rig.pump([&] { return rig.relay.Identities().size() == 1; }));
    bool asked = false;
    for (const testkit::NimraRequest& r : rig.server.requestsOf(imtest::kFILE + 1901))
        asked = asked || r.userId == kUserB;
    EXPECT_TRUE(asked);
    EXPECT_EQ(rig.relay.Identities()[0][45], 0);  // a receiver's block
    rig.mb->DeleteAFileApply(tag);
}

// A receive starts only once the user took the offer, and only the offer's
// sender moves it on: a 1902 before the 接收 (the user never said yes) or
// from a third user asks no file server and connects nowhere.
TEST(IMFileManager, AReceiveStartsOnlyAfterTheUserTookTheOfferFromItsSender) {
    TransferRig rig;
    ASSERT_TRUE(rig.ma && rig.mb);
    ZrPtr<IBaseNimraClient> c = rig.server.connect("Away");
    ASSERT_TRUE(c);
    TIMClient cc(c, rig.main.handle());
    // Counts how often B itself asked for the file server. Requests of other users are left out,
    // so A's or the third user's traffic cannot hide a wrong query.
    const auto askedByB = [&] {
        int n = 0;
        for (const testkit::NimraRequest& r : rig.server.requestsOf(imtest::kFILE + 1901))
            n += r.userId == kUserB;
        return n;
    };
    const std::string tag = NewGuidString();
    rig.ca->SendFileNotify(kUserB, tag, "a.txt", 10, 1);
    ASSERT_TRUE(rig.pump([&] { return rig.seenB.offers.size() == 1; }));
    ASSERT_EQ(rig.mb->ApplyAFileReceiver(rig.seenB.offers[0], rig.recv), TIMFileManager::TApply::Created);

    // Not taken yet: the sender's address changes nothing.
    rig.ca->NotifyFileServerAdd(kUserB, tag, "127.0.0.1", rig.relay.port());
    imtest::pumpFor(rig.main, std::chrono::milliseconds(500));
    EXPECT_EQ(askedByB(), 0);
    EXPECT_TRUE(rig.relay.Identities().empty());
    EXPECT_EQ(rig.mb->ResultOf(tag), tfrPrepare);
    for (const std::string& n : rig.seenB.notices)
        EXPECT_EQ(n.find("(接收成功)"), std::string::npos) << n;

    // Taken: a third user's address still changes nothing; the sender's does.
    rig.mb->SendFileNofify(tag, 0);
    cc.NotifyFileServerAdd(kUserB, tag, "127.0.0.1", rig.relay.port());
    imtest::pumpFor(rig.main, std::chrono::milliseconds(500));
    EXPECT_EQ(askedByB(), 0);
    EXPECT_TRUE(rig.relay.Identities().empty());
    rig.ca->NotifyFileServerAdd(kUserB, tag, "127.0.0.1", rig.relay.port());
    ASSERT_TRUE(rig.pump([&] { return rig.relay.Identities().size() == 1; }));
    // Three addresses were sent in all, but just the last one, from the sender and after the
    // acceptance, led to a query.
    EXPECT_EQ(askedByB(), 1);
    rig.mb->DeleteAFileApply(tag);
}

// The file server is where the IM server's answer to this side's own query
// points: a FILE+1901 another user sends (relayed as a request, or as an
// answer under a serial nobody asked with) points a receiver nowhere.
TEST(IMFileManager, OnlyTheServersAnswerNamesTheFileServer) {
    TransferRig rig;
    ASSERT_TRUE(rig.ma && rig.mb);
    // A second relay that nothing should reach. It really listens, so a receiver led astray would
    // leave its identity block here instead of merely failing to connect.
    testkit::standin::ImFileServer elsewhere;
    // This server leaves B's query unanswered: what comes is a peer's.
    rig.server.answer([](const testkit::NimraRequest&) { return std::nullopt; });
    const std::string tag = NewGuidString();
    rig.ca->SendFileNotify(kUserB, tag, "a.txt", 10, 1);
    ASSERT_TRUE(rig.pump([&] { return rig.seenB.offers.size() == 1; }));
    ASSERT_EQ(rig.mb->ApplyAFileReceiver(rig.seenB.offers[0], rig.recv), TIMFileManager::TApply::Created);
    rig.mb->SendFileNofify(tag, 0);
    rig.ca->NotifyFileServerAdd(kUserB, tag, "127.0.0.1", rig.relay.port());
    std::optional<std::uint16_t> serial;
    // B's real serial is taken from its own query, so the first message below matches in every
    // respect but its origin.
    ASSERT_TRUE(rig.pump([&] {
        for (const testkit::NimraRequest& r : rig.server.requestsOf(imtest::kFILE + 1901))
            if (r.userId == kUserB)
                serial = r.serial;
        return serial.has_value();
    }));
    const std::string forged =
        imtest::text(tag) + imtest::text("127.0.0.1") + imtest::be16(elsewhere.port()) + imtest::be32(1);
    testkit::NimraHeader fromA;
    fromA.mode = 2;
    fromA.sourceUser = kUserA;
    ASSERT_TRUE(rig.server.server().sendTo(kUserB, imtest::kFILE + 1901, 1, *serial, forged, fromA));
    // The second message uses the serial after B's own, so it answers no query B made. The cast
    // keeps the sum within 16 bits, where 65535 wraps to 0.
    ASSERT_TRUE(rig.server.server().sendTo(kUserB, imtest::kFILE + 1901, 2, std::uint16_t(*serial + 1), forged));
    imtest::pumpFor(rig.main, std::chrono::milliseconds(700));
    EXPECT_TRUE(elsewhere.Identities().empty());
    EXPECT_TRUE(rig.relay.Identities().empty());
    EXPECT_EQ(rig.mb->ResultOf(tag), tfrPrepare);
    rig.mb->DeleteAFileApply(tag);
}

// The stand-in's 李静 through the real client: her answer with a picture,
// her picture and file through the relay, and the message log by date.
TEST(IMChatPeer, HerAnswerPictureFileAndTheHistoryOfToday) {
    imtest::IMFolder folder;
    testkit::standin::ImFileServer relay;
    imtest::IMServer server;
    const fs::path journal = fs::path(folder.dir().path()) / "im-requests.txt";
    const std::string today = GetNowStamp().substr(0, 8);
    std::unique_ptr<testkit::standin::ImChatPeer> peer;
    // The peer is built only after A has connected, yet the answering function must be in place
    // before. Until then it finds a null pointer and gives no answer. It captures the variable by
    // reference, so the peer is picked up once it exists.
    server.answer([&](const testkit::NimraRequest& r) { return peer ? peer->answer(r) : std::nullopt; });
    ZrPtr<IBaseNimraClient> a = server.connect("A");
    ASSERT_TRUE(a);
    peer = std::make_unique<testkit::standin::ImChatPeer>(kUserA, server.server(), relay, journal, std::stoi(today),
                                                          std::chrono::milliseconds(20));
    ASSERT_EQ(peer->peerId(), kUserB);  // her id follows the user's; B never logs in here
    platform::MsgTarget main;
    TIMClient client(a, main.handle());
    Seen seen;
    TIMFileManager manager(client, main.handle(), seen.events());
    manager.IsPicturePeer = [](std::uint32_t from) { return from == kUserB; };
    manager.InitCallBack();
    std::vector<std::string> lines;
    const TIMHandlerToken heard = client.SetOnRecvBroadCastChatEvent(
        [&](std::uint32_t from, const std::string&, const std::string& html, std::uint32_t) {
            if (from == kUserB)
                lines.push_back(html);
        });

    const std::string hello = "<DIV>你好</DIV>";
    client.BroadCastMsg(kUserB, {GetNowStamp(), hello, 0});
    // Sending the line to the peer and writing it to the message log are two separate calls.
    client.SendInfoToLog(kUserB, GetNowStamp(), hello, [](std::uint32_t, std::unique_ptr<TReturnMsg>) {});
    ASSERT_TRUE(imtest::pumpUntil(main, [&] { return lines.size() == 1 && seen.offers.size() == 2; }));
    EXPECT_NE(lines[0].find("<IMG src=\"IM-TE\\"), std::string::npos) << lines[0];
    const fs::path recv = fs::path(folder.dir().path()) / "recv", temp = fs::path(folder.dir().path()) / "temp";
    fs::create_directories(recv);
    fs::create_directories(temp);
    std::string fileTag;
    // The two offers may come in either order, so the type decides. The picture must be the one
    // named in her line of chat, and it starts by itself; the file waits for the explicit
    // acceptance.
    for (const TFileMsgSendFile& o : seen.offers) {
        if (o.FileType == 2) {
            EXPECT_NE(lines[0].find(o.FileName), std::string::npos);
            EXPECT_EQ(manager.ApplyAPicReceiver(o, temp), TIMFileManager::TApply::Created);
        } else {
            EXPECT_EQ(o.FileName, "行业周报.pdf");
            EXPECT_EQ(o.FileSize, 100u * 1024);
            fileTag = o.TaskTag;
            EXPECT_EQ(manager.ApplyAFileReceiver(o, recv), TIMFileManager::TApply::Created);
            manager.SendFileNofify(o.TaskTag, 0);
        }
    }
    ASSERT_TRUE(imtest::pumpUntil(main, [&] { return seen.picEnded.size() == 1 && seen.fileEnded.size() == 1; }));
    EXPECT_TRUE(seen.picEnded[0].second);
    EXPECT_EQ(readAll(recv / "行业周报.pdf"), testkit::standin::ImChatPeer::fileBytes());
    EXPECT_EQ(manager.ResultOf(fileTag), tfrSuccess);

    // A second line: an answer, no more offers.
    client.BroadCastMsg(kUserB, {GetNowStamp(), "<DIV>周报收到</DIV>", 0});
    ASSERT_TRUE(imtest::pumpUntil(main, [&] { return lines.size() == 2; }));
    // The second answer has already arrived, so this time is for offers that should not follow it.
    // The count must stay at the two of the first round.
    imtest::pumpFor(main, std::chrono::milliseconds(100));
    EXPECT_EQ(seen.offers.size(), 2u);

    std::unique_ptr<THistoryMsgStruct> history;
    client.QryHistoryMsg({kUserB, today + " 000000", today + " 235959", 1},
                         [&](std::uint32_t, std::unique_ptr<THistoryMsgStruct> h) { history = std::move(h); });
    ASSERT_TRUE(imtest::pumpUntil(main, [&] { return history != nullptr; }));
    std::string all;
    for (const THistoryMsg& m : history->MsgList)
        all += m.msgInfo + "\n";
    // Today's log must hold three kinds of line: the conversation from before this test, the
    // user's own greeting, and her answer.
    EXPECT_NE(all.find("晨会纪要"), std::string::npos) << all;  // the earlier conversation
    EXPECT_NE(all.find("你好"), std::string::npos);
    EXPECT_NE(all.find("周报在这里"), std::string::npos);
    std::unique_ptr<THistoryMsgStruct> yesterday;
    client.QryHistoryMsg({kUserB, "20000101 000000", "20000101 235959", 1},
                         [&](std::uint32_t, std::unique_ptr<THistoryMsgStruct> h) { yesterday = std::move(h); });
    // A range without messages still calls back, with an object whose list is empty. Null
    // therefore means no answer yet, and the wait can rely on it.
    ASSERT_TRUE(imtest::pumpUntil(main, [&] { return yesterday != nullptr; }));
    EXPECT_TRUE(yesterday->MsgList.empty());

    // The peer is stopped before its journal is read. A journal line begins with the function
    // number and the user's id, and for a chat line the text follows.
    peer->stop();
    const std::string log = readAll(journal);
    EXPECT_NE(log.find("1517 " + std::to_string(kUserA) + " " + hello), std::string::npos) << log;
    EXPECT_NE(log.find("1800 " + std::to_string(kUserA)), std::string::npos);
    EXPECT_NE(log.find("1804 "), std::string::npos);
}
