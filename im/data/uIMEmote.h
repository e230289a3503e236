#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Bitmap.h"

// The emoticons the picker loads once and the chat windows read: by key
// (the emoticon's number as text), by name (its hint) and in the order they
// were added. Each keeps its own copy of its picture.
namespace im {

enum TIMEmoticonType { etSystem = 0, etUser = 1 };

class TIMEmoticon {
public:
    TIMEmoticon(std::string AIndex, std::string AName, std::string AFileName, TIMEmoticonType AType, gfx::Bitmap AImage)
        : F_Index(std::move(AIndex)),
          FName(std::move(AName)),
          FFileName(std::move(AFileName)),
          FEType(AType),
          FImage(std::move(AImage)) {}

    const std::string& _Index() const { return F_Index; }
    const std::string& Name() const { return FName; }
    const std::string& FileName() const { return FFileName; }
    TIMEmoticonType EType() const { return FEType; }
    const gfx::Bitmap& Image() const { return FImage; }

private:
    std::string F_Index;
    std::string FName;
    std::string FFileName;
    TIMEmoticonType FEType;
    gfx::Bitmap FImage;
};

class TIMEmoticonList {
public:
    static TIMEmoticonList& CreateEmoticonlist();
    static void FreeEmoticonlist();

    // The emoticon of the key; a key already there keeps its first
    // emoticon and picture.
    const TIMEmoticon& AddEmoticon(std::string_view AID, std::string_view AText, std::string_view AFileName,
                                   TIMEmoticonType AType, const gfx::Bitmap& AImage);
    // The first emoticon of that exact name; null when none.
    const TIMEmoticon* FindByName(std::string_view AName) const;
    // The emoticon whose key is the number's decimal text; null when none.
    const TIMEmoticon* GetEmote(int AIndex) const;
    int Count() const;

    bool HasInit() const;
    void SetHasInit(bool AValue);

private:
    mutable std::mutex FLock;
    bool FHasInit = false;
    std::vector<std::unique_ptr<TIMEmoticon>> FObjects;
    std::map<std::string, const TIMEmoticon*, std::less<>> FByKey;
};

}  // namespace im
