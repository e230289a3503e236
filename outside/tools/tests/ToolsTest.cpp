/*
 * Exercises the tools library through its public functions: folders, etc file lookup, unzipping
 * and its caps, the zip reader and writer, ciphering, digests and dates. Folders and unzip caps
 * are settings of the whole process, so tests that need particular folders call Configure first,
 * and the one that tightens the caps puts the defaults back. Archives and streams come from small
 * helpers, from the library's own writer or from zlib directly. Failing calls are mostly given an
 * output already holding "untouched", which shows that no partial result leaks out.
 */
#include <gtest/gtest.h>

#include "testkit/HttpServer.h"

#include <zlib.h>

#include <array>

#include "outside/tools/Tools.h"
#include "outside/tools/ZipReader.h"
#include "outside/tools/ZipWriter.h"

#include <pugixml.hpp>
#include "platform/paths/Paths.h"
#include "testkit/TempDir.h"

namespace {

// Installation and user folders are kept apart here, so a path built on the wrong root shows up as
// a mismatch.
TEST(Tools, FoldersEndWithASeparatorAndStayInsideTheirRoots) {
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    EXPECT_EQ(tools::GetRootPath(), (dir / "inst/").string());
    EXPECT_EQ(tools::GetBinPath(), (dir / "inst/bin/").string());
    EXPECT_EQ(tools::GetEtcPath(), (dir / "inst/etc/").string());
    EXPECT_EQ(tools::GetResPath(), (dir / "inst/res/").string());
    EXPECT_EQ(tools::GetHTDocsPath(), (dir / "inst/htdocs/").string());
    EXPECT_EQ(tools::GetUserEtcPath(), (dir / "user/etc/").string());
    EXPECT_EQ(tools::GetDataPath(), (dir / "user/data/").string());
    EXPECT_EQ(tools::GetLogPath(), (dir / "user/log/").string());
    EXPECT_EQ(tools::GetTmpPath(), (dir / "user/tmp/").string());
    EXPECT_EQ(tools::GetUserPath("u1"), (dir / "user/Users/u1/").string());
    EXPECT_EQ(tools::GetUsersPath(), (dir / "user/Users/").string());
    // The leading dot and both slashes become percent codes while the second dot stays, so the id
    // ends up as one folder name that can't climb upwards.
    EXPECT_EQ(tools::GetUserPath("../x/y"), (dir / "user/Users/%2E.%2Fx%2Fy/").string());
    // Two ids never share a folder (one user would read the other's files).
    EXPECT_NE(tools::GetUserPath("a/b"), tools::GetUserPath("a_b"));
    // Replacing awkward characters with an underscore would make these two collide; percent codes
    // keep them apart.
    EXPECT_NE(tools::GetUserPath(".x"), tools::GetUserPath("_x"));
    // Relative folders are made under the user's folder and never leave it.
    EXPECT_EQ(tools::GetRelativePath("tmp\\financeinfo2"), (dir / "user/tmp/financeinfo2/").string());
    // The folder wasn't made by the test: the call above created it along with its parent.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "user/tmp/financeinfo2"));
    // Both kinds of slash split the text. The parts "..", "." and the empty one are dropped, which
    // leaves x and y.
    EXPECT_EQ(tools::GetRelativePath("..\\../x//./y"), (dir / "user/x/y/").string());
    // The drive counts as a root and is dropped, so only z remains under the user's folder.
    EXPECT_EQ(tools::GetRelativePath("C:\\z"), (dir / "user/z/").string());
}

TEST(Tools, AnAbsentAttributeReadsAsTheDefault) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<MA period="5" name=""/>)"));
    const pugi::xml_node ma = doc.child("MA");
    EXPECT_EQ(tools::GetXMLNodeAttrValueWithDefault(ma, "period", "x"), "5");
    // The attribute exists, so its own text comes back and not the default.
    EXPECT_EQ(tools::GetXMLNodeAttrValueWithDefault(ma, "name", "x"), "");
    EXPECT_EQ(tools::GetXMLNodeAttrValueWithDefault(ma, "color", "x"), "x");
    // A null node is accepted and counts as one without attributes.
    EXPECT_EQ(tools::GetXMLNodeAttrValueWithDefault(pugi::xml_node(), "period", ""), "");
}

TEST(Tools, FoldersAreThoseOfThePlatformPaths) {
    // The code that reaches the folders through platform::paths and the code
    // that reaches them through tools must agree on one installation.
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    EXPECT_EQ(platform::paths::etcDir(), dir / "inst/etc");
    EXPECT_EQ(platform::paths::userDir(), dir / "user");
    // The root is changed behind the back of tools. Both checks below hold only if tools asks
    // platform::paths each time and keeps no copy from Configure.
    platform::paths::setInstallRoot(dir / "other");
    EXPECT_EQ(tools::GetBinPath(), (dir / "other/bin/").string());
    EXPECT_EQ(tools::CurrentPaths().root, dir / "other");
}

TEST(Tools, EtcFilesAreFoundIgnoringCaseAndTheUsersCopyWins) {
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    // a.dat lies in both folders and shows which one wins; b.dat and Currency.dat lie only in the
    // installation and show the fallback.
    dir.write("user/etc/Base/a.dat", "user");
    dir.write("inst/etc/Base/a.dat", "inst");
    dir.write("inst/etc/Base/b.dat", "inst");
    dir.write("inst/etc/Currency.dat", "inst");
    struct Case {
        const char* rel;
        const char* expected;
    } cases[] = {
        {"Base/a.dat", "user/etc/Base/a.dat"},
        {"BASE/A.DAT", "user/etc/Base/a.dat"},
        {"Base/b.dat", "inst/etc/Base/b.dat"},
        {"base\\B.DAT", "inst/etc/Base/b.dat"},
        {"\\Base\\b.dat", "inst/etc/Base/b.dat"},  // a leading separator stays inside etc
        {"CURRENCY.DAT", "inst/etc/Currency.dat"},
        {"Base/missing.dat", "inst/etc/Base/missing.dat"},  // the installation's path when none exists
    };
    // The real spelling on disk is expected, not the one asked for, except for the missing file,
    // whose path is built from the request.
    for (const auto& c : cases)
        EXPECT_EQ(tools::ResolveEtcFile(c.rel), dir / c.expected) << c.rel;
    // Callers append names that begin with a separator: the doubled separator
    // names the same file.
    EXPECT_TRUE(std::filesystem::exists(tools::GetEtcPath() + "/Base/b.dat"));
}

// What a server pushed is read only where the one table lets it: the quote
// pages' command table stays the installation's, the currencies follow the
// server once its copy parses.
TEST(Tools, PushedCopiesWinOnlyForTheDataFilesServersKeepCurrent) {
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    // The pushed copies are spelled in another case than the installation's, so finding them also
    // depends on the lookup ignoring case.
    dir.write("inst/etc/HQ/COMMANDS.xml", "<commands/>");
    dir.write("inst/etc/Currency.dat", "CNY,人民币,1\r\n");
    dir.write("user/pushed/HQ/COMMANDS.XML", "<commands><command id=\"1\"/></commands>");
    dir.write("user/pushed/CURRENCY.DAT", "USD,美元,7.1\r\n");
    // A pushed copy of this file exists as well, yet it is passed over because servers may not
    // replace it.
    EXPECT_EQ(tools::ResolveEtcFile("HQ/COMMANDS.xml"), dir / "inst/etc/HQ/COMMANDS.xml");
    EXPECT_EQ(tools::ResolveEtcFile("Currency.dat"), dir / "user/pushed/CURRENCY.DAT");
    // The same pushed file as above, but now the check refuses it, so the lookup falls back to the
    // installation's copy.
    EXPECT_EQ(tools::ResolveEtcFile("Currency.dat", [](const std::filesystem::path&) { return false; }),
              dir / "inst/etc/Currency.dat");
    // Empty paths restore the default folders, because the setting outlives this test and its
    // temporary folder.
    tools::Configure({});
}

TEST(Tools, InstanceNameIsPerInstallation) {
    testkit::TempDir dir;
    tools::Configure({dir / "a", dir / "user"});
    std::string a = tools::GetInstanceMutexName();
    EXPECT_EQ(a, tools::GetInstanceMutexName());
    // Only the installation changes while the user's folder stays, so a name made from the user's
    // folder alone would fail the last check.
    tools::Configure({dir / "b", dir / "user"});
    EXPECT_NE(a, tools::GetInstanceMutexName());
}

TEST(Tools, ModuleLocale) {
    tools::SetModuleLocale("/x/libQ1101.so", "ENU");
    EXPECT_EQ(tools::GetModuleLocale("/x/libQ1101.so"), "ENU");
    // A path that was never recorded doesn't pick up the locale of another module.
    EXPECT_EQ(tools::GetModuleLocale("/x/other.so"), "");
}

// Packs the text as a zlib stream. compress takes the room in `n` and leaves the number of bytes
// written there, so the string is cut to that length afterwards.
std::string zlibOf(std::string_view plain) {
    uLongf n = compressBound(plain.size());
    std::string packed(n, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(plain.data()),
                       plain.size()),
              Z_OK);
    packed.resize(n);
    return packed;
}

TEST(Tools, UnZipToStream) {
    const std::string plain(5000, 'x');
    const std::string packed = zlibOf(plain);
    std::string out = "untouched";
    EXPECT_TRUE(tools::UnZipToStream(packed, out));
    EXPECT_EQ(out, plain);
    // Each source is paired with a part of the reason it must give, so that cut data and data of
    // no known format stay distinguishable to the user of the message.
    struct Case {
        std::string source;
        const char* reason;
    } bad[] = {
        {packed.substr(0, packed.size() / 2), "truncated"},
        {"not zipped", "not valid zlib or gzip"},
        {"", "truncated"},
    };
    for (const auto& c : bad) {
        // Set afresh in each round, so that a write by one case can't hide behind the next.
        out = "untouched";
        std::string error;
        EXPECT_FALSE(tools::UnZipToStream(c.source, out, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(out, "untouched");
    }
}

TEST(Tools, UnZipStopsAtItsCap) {
    // Exactly the cap unpacks; one byte more is refused.
    const std::string plain(40000, 'y');
    const std::string packed = zlibOf(plain);
    std::string out = "untouched", error;
    // 40,000 bytes lie below the 1 MiB ratio floor, so the size cap alone decides here although
    // the data packs very tightly.
    EXPECT_TRUE(tools::UnZipToStream(packed, out, &error, plain.size()));
    EXPECT_EQ(out, plain);
    out = "untouched";
    EXPECT_FALSE(tools::UnZipToStream(packed, out, &error, plain.size() - 1));
    EXPECT_NE(error.find("more than the allowed size"), std::string::npos) << error;
    EXPECT_EQ(out, "untouched");
}

TEST(Tools, AZipBombIsRefusedUnderTheDefaultCap) {
    // A gzip stream of well under a megabyte that unpacks to a mebibyte of
    // zeros more than the default cap.
    const std::size_t unpacked = tools::kMaxUnZipSize + (1 << 20);
    z_stream z{};
    // Adding 16 to the window size makes zlib write a gzip header and trailer instead of its own.
    ASSERT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const std::string zeros(1 << 20, '\0');
    std::string bomb(1 << 20, '\0');
    z.next_out = reinterpret_cast<Bytef*>(bomb.data());
    z.avail_out = static_cast<uInt>(bomb.size());
    // The same mebibyte of zeros is fed again each round, so the 101 MiB never exist in memory at
    // once.
    for (std::size_t fed = 0; fed < unpacked; fed += zeros.size()) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(zeros.size());
        // The first 100 rounds only add input and return Z_OK; the last one finishes the stream
        // and must report its end.
        ASSERT_EQ(deflate(&z, fed + zeros.size() < unpacked ? Z_NO_FLUSH : Z_FINISH),
                  fed + zeros.size() < unpacked ? Z_OK : Z_STREAM_END);
        // Room left over means that deflate took all the input it was given; with a full buffer
        // some of the zeros could be left behind.
        ASSERT_GT(z.avail_out, 0u);
    }
    bomb.resize(z.total_out);
    deflateEnd(&z);
    // Shows that the input really is small, so a refusal can't come from the size of the packed
    // data.
    ASSERT_LT(bomb.size(), std::size_t{1} << 20);

    std::string out = "untouched", error;
    EXPECT_FALSE(tools::UnZipToStream(bomb, out, &error));
    EXPECT_NE(error.find("more than the allowed size"), std::string::npos) << error;
    EXPECT_EQ(out, "untouched");
}

TEST(Tools, AStreamThatExpandsTooFarIsRefusedUnderTheSizeCap) {
    // About 8 KB of gzip for 8 MB of zeros: a ratio near 1000, far under
    // the size cap.
    const std::string zeros(std::size_t{8} << 20, '\0');
    const std::string packed = testkit::gzipBytes(zeros);
    // This bound makes the refusal certain: 16,384 packed bytes at the default ratio of 400 allow
    // 6,553,600 bytes, still less than the 8,388,608 of the plain text.
    ASSERT_LT(packed.size(), std::size_t{16} << 10);
    std::string out = "untouched", error;
    EXPECT_FALSE(tools::UnZipToStream(packed, out, &error));
    EXPECT_NE(error.find("more than the allowed size"), std::string::npos) << error;
    EXPECT_EQ(out, "untouched");
    // A caller that expects such data says so; small answers pass whatever
    // their ratio.
    EXPECT_TRUE(tools::UnZipToStream(packed, out, &error, tools::kMaxUnZipSize, 2000));
    EXPECT_EQ(out.size(), zeros.size());
    // Exactly the floor. About 1 KB of input would allow only some 400 KB by the ratio; the floor
    // raises that to 1 MiB, so it passes.
    const std::string small(tools::kUnZipRatioFloor, 'a');
    EXPECT_TRUE(tools::UnZipToStream(testkit::gzipBytes(small), out));
    EXPECT_EQ(out, small);
}

}  // namespace

namespace {

TEST(Tools, RijndaelStreamRoundTripAndRefusals) {
    // A fixed key with 16 different bytes, 0, 7, 14 up to 105, keeps the test repeatable; the IV
    // is what varies.
    std::array<std::uint8_t, 16> key{};
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<std::uint8_t>(i * 7);
    // Holds two bytes above 0x7F, so the text must travel as raw bytes and not as characters.
    const std::string plain = "answer \xD6\xD0 bytes " + std::string(100, 'z');
    std::string a, b;
    ASSERT_TRUE(tools::RijndaelEncodeStreamWithKey(plain, a, key));
    ASSERT_TRUE(tools::RijndaelEncodeStreamWithKey(plain, b, key));
    EXPECT_NE(a, b);  // a fresh IV each time
    // The plain text has 16 + 100 = 116 bytes. Padding adds 12 to fill eight blocks of 16, and the
    // IV goes in front.
    EXPECT_EQ(a.size(), 16u + 128u);
    std::string out = "untouched";
    ASSERT_TRUE(tools::RijndaelDecodeStreamWithKey(a, out, key));
    EXPECT_EQ(out, plain);

    out = "untouched";
    auto wrong = key;
    // A single changed bit is enough to make it another key.
    wrong[0] ^= 1;
    std::string tmp;
    // A wrong key fails the padding check (almost always) or gives other bytes.
    if (tools::RijndaelDecodeStreamWithKey(a, tmp, wrong)) {
        // The padding may look right by chance, so success itself is no failure here; getting the
        // plain text back would be.
        EXPECT_NE(tmp, plain);
    }
    // 40 bytes are the IV and 24 more, which is no whole number of blocks. The next source is
    // shorter than the IV alone.
    EXPECT_FALSE(tools::RijndaelDecodeStreamWithKey(a.substr(0, 40), out, key));
    EXPECT_FALSE(tools::RijndaelDecodeStreamWithKey("short", out, key));
    EXPECT_EQ(out, "untouched");
    std::string empty;
    ASSERT_TRUE(tools::RijndaelEncodeStreamWithKey("", empty, key));
    ASSERT_TRUE(tools::RijndaelDecodeStreamWithKey(empty, out, key));
    EXPECT_EQ(out, "");
}

TEST(Tools, ZipCarriesTheEntryNameAndUnzipsBack) {
    std::string zipped;
    ASSERT_EQ(tools::ZipToStream("hello\r\n", zipped, "___0020temp.zip"), 1);
    // A gzip header carries the name uncompressed, so it can be searched for in the packed bytes.
    EXPECT_NE(zipped.find("___0020temp.zip"), std::string::npos);
    std::string back;
    ASSERT_TRUE(tools::UnZipToStream(zipped, back));
    EXPECT_EQ(back, "hello\r\n");
    ASSERT_EQ(tools::ZipToStream("", zipped, "e"), 1);
    ASSERT_TRUE(tools::UnZipToStream(zipped, back));
    EXPECT_EQ(back, "");
}

TEST(Tools, EncodeDateFromInt) {
    // Day 0 is 1899-12-30; 1970-01-01 is day 25569; 2024-02-29 is day 45351.
    struct Case {
        std::int32_t date;
        double expected;
    } cases[] = {
        {18991230, 0}, {18991231, 1}, {19700101, 25569}, {20240229, 45351}, {20000301, 36586}, {10101, -693593},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(tools::EncodeDateFromInt(c.date), c.expected) << c.date;
    // 1900 was no leap year, unlike 2024 above. The rest have a month or day that is 0 or too
    // large, or fall outside the years: 101 would be year 0, and 100000101 year 10000.
    for (std::int32_t bad : {20230229, 19000229, 20241301, 20240001, 20240100, 20240431, 0, 101, -20240101, 100000101})
        EXPECT_THROW(tools::EncodeDateFromInt(bad), tools::EInvalidDate) << bad;
}

TEST(Tools, Md5AndDateAdd) {
    // The well-known digest of "abc", which pins the algorithm as well as the lower-case hex form.
    EXPECT_EQ(tools::MD5Encode("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(tools::MD5Encode("a::b"), tools::MD5Encode("a::b"));
    // 2024-01-31 is day 45322; day 45351 is 2024-02-29, day 45716 is 2025-02-28.
    const double jan31 = 45322.5;
    // February 2024 has no 31st, so its last day is taken: 45322 + 29 = 45351.
    EXPECT_DOUBLE_EQ(tools::DateAdd(jan31, tools::dpMonth, 1), 45351.5);
    // 2025 has no 29 February, so the result is the 28th, 365 days later.
    EXPECT_DOUBLE_EQ(tools::DateAdd(45351.5, tools::dpYear, 1), 45716.5);
    // The day number is kept, not the place at the month's end: 29 February goes back to 29
    // January, not to the 31st.
    EXPECT_DOUBLE_EQ(tools::DateAdd(45351.5, tools::dpMonth, -1), 45322.5 - 2);  // 2024-01-29
    // 86,400 seconds make one day, and the 720 minutes below make half of one.
    EXPECT_DOUBLE_EQ(tools::DateAdd(1.0, tools::dpSecond, 86400), 2.0);
    EXPECT_DOUBLE_EQ(tools::DateAdd(1.0, tools::dpMinute, 720), 1.5);
    // 99 lies outside the part codes 0 to 6, so the date-time comes back unchanged.
    EXPECT_DOUBLE_EQ(tools::DateAdd(1.0, 99, 5), 1.0);
}

}  // namespace

namespace {

// A zip archive of one entry: its local header, then the data.
std::string zipOf(std::string_view AName, std::string_view AContent, bool ADeflate) {
    // Written by hand, independently of ZipEntries, so a mistake shared by writer and reader would
    // show. It can also store an entry, which ZipEntries doesn't do. For a stored entry the data
    // stays as it is here.
    std::string data(AContent);
    if (ADeflate) {
        z_stream z{};
        // A bare deflate stream, as in ZipWriter.cpp: the negative window size leaves out the zlib
        // header and checksum.
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        data.assign(compressBound(static_cast<uLong>(AContent.size())) + 16, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AContent.data()));
        z.avail_in = static_cast<uInt>(AContent.size());
        z.next_out = reinterpret_cast<Bytef*>(data.data());
        z.avail_out = static_cast<uInt>(data.size());
        deflate(&z, Z_FINISH);
        data.resize(z.total_out);
        deflateEnd(&z);
    }
    // Appends the lowest `bytes` bytes of a number, low byte first: le(s, 20, 2) adds 14 00. The
    // shift binds tighter than the mask.
    auto le = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(AContent.data()), static_cast<uInt>(AContent.size())));
    // The fields a local header and a directory entry share.
    auto common = [&](std::string& s) {
        // In order: version needed, flags, method, time and date, CRC, packed and plain size, name
        // length and extra length. That is 26 bytes, which with the signature make the 30-byte
        // local header.
        le(s, 20, 2);
        le(s, 0, 2);
        le(s, ADeflate ? 8 : 0, 2);
        le(s, 0, 4);  // time, date
        le(s, crc, 4);
        le(s, static_cast<std::uint32_t>(data.size()), 4);
        le(s, static_cast<std::uint32_t>(AContent.size()), 4);
        le(s, static_cast<std::uint32_t>(AName.size()), 2);
        le(s, 0, 2);
    };
    std::string zip = "PK\x03\x04";
    common(zip);
    zip += std::string(AName) + data;
    // Taken while the archive holds only the entry, so it is the place where the directory will
    // start.
    const auto directory = static_cast<std::uint32_t>(zip.size());
    std::string central = "PK\x01\x02";
    le(central, 20, 2);  // made by
    common(central);
    le(central, 0, 2);  // comment
    le(central, 0, 2);  // disk
    le(central, 0, 2);  // internal attributes
    le(central, 0, 4);  // external attributes
    // Zero, since the only local header opens the archive.
    le(central, 0, 4);  // the local header's offset
    central += std::string(AName);
    std::string end = "PK\x05\x06";
    le(end, 0, 4);  // disks
    // The entry count, once for this disk and once for the whole archive.
    le(end, 1, 2);
    le(end, 1, 2);
    le(end, static_cast<std::uint32_t>(central.size()), 4);
    le(end, directory, 4);
    le(end, 0, 2);
    return zip + central + end;
}

}  // namespace

TEST(Tools, UnZipToStreamTakesTheFirstEntryOfAZipArchive) {
    const std::string text(5000, 'x');
    // Both methods must give the same text, so the stored and the inflating branch of the reader
    // are each run.
    for (bool deflate : {false, true}) {
        std::string out, error;
        ASSERT_TRUE(tools::UnZipToStream(zipOf("usage.htm", text, deflate), out, &error)) << error;
        EXPECT_EQ(out, text);
        // Capped like any zipped stream, and truncation fails whole.
        out = "untouched";
        // The entry unpacks to 5,000 bytes against a cap of 100.
        EXPECT_FALSE(tools::UnZipToStream(zipOf("usage.htm", text, deflate), out, &error, 100));
        EXPECT_EQ(out, "untouched");
        const std::string zip = zipOf("usage.htm", text, deflate);
        // 60 bytes keep the zip signature but lose the end record, so the search for it fails. The
        // 20 bytes below are fewer than an end record has and are refused before searching.
        EXPECT_FALSE(tools::UnZipToStream(std::string_view(zip).substr(0, 60), out, &error));
        EXPECT_FALSE(tools::UnZipToStream(std::string_view(zip).substr(0, 20), out, &error));
    }
}

TEST(Tools, TheOneZipReaderChecksCrcRatioAndCountUnderTheProgramsCaps) {
    std::string out = "untouched", error;
    // A stored entry whose bytes changed but not their number: the CRC tells.
    std::string damaged = zipOf("a.txt", "hello world", false);
    // Turns the "h" into an "i". Sizes and directory still agree, so nothing but the CRC can
    // notice.
    damaged[30 + 5] ^= 0x01;  // the first stored byte, after the header and the name
    EXPECT_FALSE(tools::UnZipToStream(damaged, out, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(out, "untouched");
    // An entry that expands too far for its packed size, far under the size
    // cap; a caller that expects such data says so.
    const std::string zeros(std::size_t{8} << 20, '\0');
    const std::string bomb = tools::ZipEntries({{"zeros.bin", zeros}});
    ASSERT_LT(bomb.size(), std::size_t{64} << 10);
    // The archive's single entry packs to about 8 KB, which at a ratio of 400 allows roughly 3 MB
    // of its 8 MB.
    EXPECT_FALSE(tools::UnZipToStream(bomb, out, &error));
    EXPECT_NE(error.find("more than the allowed size"), std::string::npos) << error;
    EXPECT_TRUE(tools::UnZipToStream(bomb, out, &error, tools::kMaxUnZipSize, 2000)) << error;
    EXPECT_EQ(out.size(), zeros.size());
    // The caps are the program's setting: fewer entries, a smaller size.
    const std::string three = tools::ZipEntries({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    tools::TZipReader reader;
    EXPECT_TRUE(reader.Open(three));
    // Starts from the defaults, so only the two caps set below differ.
    tools::TUnzipLimits tight;
    tight.MaxEntries = 2;
    tight.MaxSize = 1000;
    tools::SetUnzipLimits(tight);
    // The default argument of Open is evaluated at each call, so the same reader meets the new
    // setting: three entries against two allowed.
    EXPECT_FALSE(reader.Open(three, &error));
    EXPECT_NE(error.find("more entries than allowed"), std::string::npos) << error;
    // A plain zlib stream obeys the same setting: 5,000 bytes against 1,000.
    EXPECT_FALSE(tools::UnZipToStream(zlibOf(std::string(5000, 'x')), out, &error));
    // Back to the defaults, or tests that run later in this process would meet the 1,000-byte cap.
    // The checks above are EXPECTs, which carry on after a failure, so this line is still reached.
    tools::SetUnzipLimits({});
    EXPECT_TRUE(reader.Open(three));
    EXPECT_TRUE(tools::UnZipToStream(zlibOf(std::string(5000, 'x')), out, &error));
}

TEST(Tools, ZipEntriesKeepsEveryEntryInOrder) {
    const std::string zip = tools::ZipEntries({{"a.xml", std::string(3000, 'a')}, {"b/c.xml", "second"}});
    // The central directory names both, the second's local header lying after the first's data.
    EXPECT_EQ(zip.substr(0, 4), "PK\x03\x04");
    // The name occurs twice, in the local header and in the directory. The local one comes first,
    // so this finds it.
    const std::size_t second = zip.find("b/c.xml");
    ASSERT_NE(second, std::string::npos);
    // The name follows a fixed part of 30 bytes, so the header's signature starts 30 bytes before
    // it.
    EXPECT_EQ(zip.substr(second - 30, 4), "PK\x03\x04");
    // The end record is the last 22 bytes, with an entry count 8 bytes into it. The length is
    // given because the expected text contains a zero byte.
    EXPECT_EQ(zip.substr(zip.size() - 22 + 8, 2), std::string("\x02\x00", 2));  // two entries
    std::string out;
    ASSERT_TRUE(tools::UnZipToStream(zip, out));
    EXPECT_EQ(out, std::string(3000, 'a'));
    EXPECT_EQ(tools::ZipOneEntry("x", "x.txt").substr(0, 4), "PK\x03\x04");
}

// Entries by name through the directory; damaged bytes, a lying size and
// the cap are refused with a reason.
TEST(Tools, ZipReaderReadsEntriesByName) {
    const std::string zip = tools::ZipEntries({{"a.xml", std::string(3000, 'a')}, {"b/c.xml", "second"}});
    tools::TZipReader reader;
    ASSERT_TRUE(reader.Open(zip));
    EXPECT_EQ(reader.Names(), (std::vector<std::string>{"a.xml", "b/c.xml"}));
    std::string out, error;
    // The later entry is read first: reads keep no position, so their order doesn't matter.
    ASSERT_TRUE(reader.Read("b/c.xml", out));
    EXPECT_EQ(out, "second");
    ASSERT_TRUE(reader.Read("a.xml", out));
    EXPECT_EQ(out, std::string(3000, 'a'));
    // Unlike etc files, entry names are matched with their letter case.
    EXPECT_FALSE(reader.Read("A.XML", out, &error));
    EXPECT_EQ(error, "the zip archive has no such entry");
    // The cap of one call, on top of those given to Open: 3,000 bytes against 100.
    EXPECT_FALSE(reader.Read("a.xml", out, &error, 100));
    EXPECT_EQ(error, "the zip entry unpacks to more than the allowed size");

    std::string damaged = zip;
    // The data starts at 30 + 5 = 35, so this is its sixth byte.
    damaged[40] = static_cast<char>(damaged[40] ^ 0x55);  // inside a.xml's packed bytes
    tools::TZipReader broken;
    // Open looks only at the end record and the directory, which are intact; the damage comes to
    // light when the entry is read.
    ASSERT_TRUE(broken.Open(damaged));
    EXPECT_FALSE(broken.Read("a.xml", out, &error));
    EXPECT_EQ(error, "the zip entry is damaged");

    tools::TZipReader none;
    // The text is longer than the 22 bytes of an end record, so it passes the length test and
    // fails in the search for the signature.
    EXPECT_FALSE(none.Open("not a zip archive at all, only text", &error));
    EXPECT_EQ(error, "the file is no zip archive");
    // Cutting 30 bytes removes the whole end record and the last 8 bytes of the directory.
    EXPECT_FALSE(none.Open(std::string_view(zip).substr(0, zip.size() - 30), &error));
}

TEST(Tools, EncodeDateFromStringReadsTheScreenersForms) {
    // Ties the text forms to the integer form, which has its own test with known day numbers.
    const double june30 = tools::EncodeDateFromInt(20100630);
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"2010-06-30", june30},
                 {"2010-6-30", june30},
                 {"20100630", june30},
                 {" 2010/06/30 ", june30},
                 {"2010.6.30", june30},
                 {"2010-06-30 12:00", june30 + 0.5},
                 {"2010-06-30 06:00:00", june30 + 0.25}};
    // The accepted forms differ in separator, in one- or two-digit months and in blanks around the
    // text; the times add fractions of a day, 12:00 a half and 06:00 a quarter.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(tools::EncodeDateFromString(c.text), c.expected) << c.text;
    // The refused texts cover a well-formed date that doesn't exist, the wrong order of parts, a
    // missing day, trailing text, an hour past 23 and letters in place of digits.
    for (const char* bad :
         {"", "2010-02-30", "30-06-2010", "2010-06", "2010-06-30x", "2010-06-30 25:00", "abcdefgh", "2010-06-30-01"})
        EXPECT_THROW(tools::EncodeDateFromString(bad), tools::EInvalidDate) << bad;
}

TEST(Tools, HelpPathIsTheUsersFolder) {
    // No Configure is needed: both sides take the user's folder from platform::paths, so this
    // holds whatever an earlier test has set.
    EXPECT_EQ(tools::GetHelpPath(), (platform::paths::userDir() / "help").string() + "/");
}
