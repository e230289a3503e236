#pragma once

// TdmIIMain: the pictures of the information page's buttons, actions and
// menus (16 x 16), made on first use and kept until the program ends. A
// floating sheet's tool bars show pictures only, so every button there has
// one. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

class QIcon;

namespace news::ii {

// The colour of a topic button's badge (0xRRGGBB): the tour looks for it.
inline constexpr std::uint32_t kIITopicBadgeColour = 0x2F6FB8;

// The pictures by index.
enum TZrIIImage : int {
    iiFloating,       // 弹出组屏
    iiCloseSheet,     // 关闭栏目
    iiHomePage,       // 首页
    iiPerPage,        // 上一页
    iiNextPage,       // 下一页
    iiSearch,         // 标题检索
    iiFullSearch,     // 全文检索
    iiRefresh,        // 立即刷新, 刷新内容, 提取新闻
    iiFavorite,       // 加入收藏, 收藏
    iiAdvSearch,      // 高级检索
    iiCompanySearch,  // 公司查询
    iiTopicManage,    // 管理已有主题
    iiTopicTree,      // 新闻栏目
    iiBookmark,       // 添加书签
    iiNewFolder,      // 新建
    iiDelete,         // 删除, 删除收藏
    iiMoveUp,         // 上移
    iiMoveDown,       // 下移
    iiRename,         // 重命名
    iiClear,          // 清空收藏
    iiFolder,         // a favourites folder
    iiImageCount
};

class TdmIIMain {
public:
    static TdmIIMain& CreateInstance();

    // A null icon for an index outside the list.
    QIcon Icon(int AIndex) const;
    // A topic's or a favourites folder's button: the caption's first
    // character on a badge, so that buttons without captions stay apart.
    static QIcon TopicIcon(const std::string& ACaption);

private:
    TdmIIMain();
    std::vector<QIcon> ilMain;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ii
