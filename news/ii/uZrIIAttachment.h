#pragma once

#include <string>
#include <string_view>

#include "news/ii/uZrIIType.h"

// Download addresses of an item's attachments on the snapshot server.
namespace news::ii {

// The snapshot server's alias in the session's server list, unless set.
inline constexpr const char* IIDefaultSnapshotAlias = "NEWSSERVER";

// "x.doc?attechid=12" of item I on server S gives
// "http://S//ns/getatt.php?id=I&zip=0&att_id=12"; without attechid the base
// alone; an empty entry the empty text.
std::string AttachmentItemToURL(std::string_view AEntry, std::string_view AItemID, std::string_view AServerAddress);
// Rewrites every comma-separated entry of FAttechmentURL; always true.
bool BuildAttachmentURLs(TZrIINewsInfo& AItem, std::string_view AServerAddress);
// The AIndex-th (from 1) attachment address; empty outside 1..count.
std::string AttachmentAt(const TZrIINewsInfo& AItem, int AIndex);

}  // namespace news::ii
