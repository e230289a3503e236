#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "news/ii/uZrIIType.h"

// Decoders of the information pages' answers: 4 bytes, then an XML
// document. They run on the messaging client's delivering thread and touch
// no widget; Lock guards the results against a reader on another thread.
namespace news::ii {

class TZrIITopic;
class TZrIITopicManager;

// Answers above this are refused whole, so one bad answer cannot exhaust memory.
inline constexpr std::size_t IIMaxAnswerBytes = 16u << 20;

class TZrIINewsDecoder {
public:
    virtual ~TZrIINewsDecoder() = default;
    // True unless the answer was refused for its size; a document that
    // does not parse gives no items and still true.
    virtual bool Deserialize() { return true; }

    TZrIINewsList NewsLst;
    std::string Buffer;  // the raw answer body
    std::mutex Lock;
};

class TZrIINewsXMLDecoder : public TZrIINewsDecoder {
public:
    bool Deserialize() override;
};

class TZrIITopNewsXMLDecoder : public TZrIINewsDecoder {
public:
    bool Deserialize() override;
};

class TZrIIThemesXMLDecoder : public TZrIINewsDecoder {
public:
    bool Deserialize() override;
};

class TZrIITopicXMLDecoder {
public:
    // ATree: the fixed tree that rows naming one of its topics attach to;
    // only read and extended on the main thread, so the caller passes it
    // only there (null leaves such rows at the root).
    explicit TZrIITopicXMLDecoder(TZrIITopicManager* ATree = nullptr) : FTree(ATree) {}
    bool Deserialize();

    std::string Buffer;
    std::mutex Lock;
    // The root built by Deserialize; the receiver of the answer takes it.
    std::unique_ptr<TZrIITopic> Topic;
    // Rows the decoder had to straighten, for the receiver's log.
    std::vector<std::string> Notes;

private:
    TZrIITopicManager* FTree;
};

// The document part of an answer body (after its 4 leading bytes); saved as
// ASaveName in the II log folder while "Quolt.SAVTEMP" lies in the program's
// folder.
std::string_view IIAnswerDocument(std::string_view ABody, const char* ASaveName);

}  // namespace news::ii
