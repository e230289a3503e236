// Which files the information centre hands to the desktop.
#include <gtest/gtest.h>

#include "news/uZrFinaDocument.h"
#include "testkit/TempDir.h"

namespace news {
namespace {

// A kind is reported only when the extension and the leading bytes agree. PDF bytes named exe give
// None, and so do zip bytes named jar, while the case of the extension makes no difference.
TEST(FinaDocument, OnlyDocumentsWhoseContentMatchesTheirName) {
    const struct {
        // Held as a string with its own length because one sample contains a zero byte. Built
        // without the explicit 7 it would end at "bin" and look like plain text.
        std::string head;
        const char* ext;
        TZrDocumentKind want;
    } cases[] = {
        {"%PDF-1.4\n", "pdf", TZrDocumentKind::Pdf},
        {"%PDF-1.4\n", "PDF", TZrDocumentKind::Pdf},
        {"%PDF-1.4\n", "exe", TZrDocumentKind::None},
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "doc", TZrDocumentKind::OfficeBinary},
        {"PK\x03\x04rest", "docx", TZrDocumentKind::OfficeXml},
        {"PK\x03\x04rest", "jar", TZrDocumentKind::None},
        {"\x89PNG\r\n\x1A\n", "png", TZrDocumentKind::Image},
        {"<!DOCTYPE html><html>", "html", TZrDocumentKind::Html},
        {"plain words\r\n", "txt", TZrDocumentKind::Text},
        {"\x7F"
         "ELF\x02\x01",
         "pdf", TZrDocumentKind::None},
        {"MZ\x90\x00", "doc", TZrDocumentKind::None},
        {"#!/bin/sh\nrm -rf ~\n", "txt", TZrDocumentKind::None},
        {"echo hi\n", "sh", TZrDocumentKind::None},
        {"echo hi\n", "desktop", TZrDocumentKind::None},
        {std::string("bin\x00ary", 7), "txt", TZrDocumentKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SniffDocument(c.head, c.ext), c.want) << c.ext << " " << c.head;
}

// The same judgement for a file on disk: the extension comes from the path and the bytes from the
// content. A file that does not exist gives None instead of an error.
TEST(FinaDocument, FilesAreJudgedByTheirBytes) {
    testkit::TempDir dir("doc");
    EXPECT_EQ(DocumentKindOfFile(dir.write("a.pdf", "%PDF-1.7")), TZrDocumentKind::Pdf);
    EXPECT_EQ(DocumentKindOfFile(dir.write("b.pdf",
                                           "\x7F"
                                           "ELF")),
              TZrDocumentKind::None);
    EXPECT_EQ(DocumentKindOfFile(dir / "missing.pdf"), TZrDocumentKind::None);
}

}  // namespace
}  // namespace news
