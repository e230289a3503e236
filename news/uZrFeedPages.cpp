#include "news/uZrFeedPages.h"

#include "news/uZrFeedHtml.h"

namespace news {

namespace {

std::string FeedPageStart(std::string_view ATitle) {
    std::string head = FeedPageHead(ATitle);
    // The page's own rules go inside the head, after its title.
    head.insert(head.size() - std::string_view("</head>").size(),
                "<style type=\"text/css\">" + FeedStyleSheet() + "</style>");
    return "<html>\n" + head +
           "\n<body bgcolor=#F3F7F8 topmargin=5 marginheight=5 leftmargin=5 marginwidth=5>\n<center>\n"
           "<div id='list' class='tree'>\n";
}

std::string FeedAnchor(const std::string& ASafeLink, const std::string& AText) {
    return "<a href=\"" + ASafeLink + "\" target=\"_blank\" rel=\"noopener noreferrer\">" + AText + "</a>";
}

std::string FeedBlock(const TZrFeedBlock& ABlock, std::string_view AReadAllLink) {
    const std::string link = SafeLink(ABlock.Link);
    const std::string readAll = AReadAllLink.empty() ? link : SafeLink(AReadAllLink);
    std::string out = "<div id='block'>\n<div id='title'>";
    out += link.empty() ? HtmlEscape(ABlock.Title) : FeedAnchor(link, HtmlEscape(ABlock.Title));
    out += "</div>\n<div id='author'>" + HtmlEscape(ABlock.Author) + "</div>\n<div id='time'>" +
           HtmlEscape(ABlock.Time) + "</div>\n<div id='description'>    " + SanitizeFeedHtml(ABlock.Description) +
           "</div><p>\n";
    if (ABlock.ReadAll) {
        out += "<div id='readall'>";
        if (!readAll.empty())
            out += "[" + FeedAnchor(readAll, "阅读全文") + "]";
        out += "</div>";
    }
    out += "</div>\n";
    return out;
}

}  // namespace

const std::string& FeedStyleSheet() {
    static const std::string sheet =
        "td,p,li,input,select,div,span{font-size:12px}\n"
        "table,td,img,div,span{border:none;margin:0px 0px 0px 0px;padding:0px 0px 0px 0px}\n"
        ".f10{font-size:10px}.f12{font-size:12px}.f14{font-size:14px}.f16{font-size:16px}\n"
        ".lh17{line-height:17px}.lh19{line-height:19px}\n"
        "A:link{color:#00f}A:visited{color:#800080}A:active{color:#f00}A:hover{color:#f00}\n"
        ".tree a:link{text-decoration:none;color:#003398;font-weight:bold}\n"
        ".tree a:visited{text-decoration:none;color:#003398;font-weight:normal}\n"
        ".tree a:active,.tree a:hover{text-decoration:none;color:#FD0100}\n"
        ".tree{color:#222;line-height:19px;width:96%;text-align:left}\n"
        ".tree #channel{font-size:16px;font-weight:bold;color:#013299;text-align:center;padding:5px 0 10px 0;"
        "border-bottom:2px solid #005FA9;clear:both;margin-bottom:8px;margin-top:8px}\n"
        ".tree #block{margin-bottom:9px;padding-bottom:10px;padding-top:5px;border-bottom:2px dotted #006699}\n"
        ".tree #title{font-weight:bold;font-size:14px;clear:both;margin-bottom:5px;margin-top:5px;color:#003398}\n"
        ".tree #author{color:#808080;float:left;margin-bottom:5px}\n"
        ".tree #time{color:#808080;float:right;margin-bottom:5px}\n"
        ".tree #description{clear:both}\n"
        ".tree #readall{text-align:right;font-weight:bold}\n"
        ".tree #readall a{text-decoration:underline;font-weight:bold}\n";
    return sheet;
}

std::string FeedChannelPage(std::string_view AChannelTitle, const std::vector<TZrFeedBlock>& ABlocks) {
    std::string out = FeedPageStart(AChannelTitle) + "<div id='channel'>" + HtmlEscape(AChannelTitle) + "</div>\n";
    for (std::size_t i = 0; i < ABlocks.size() && i < kMaxChannelBlocks; ++i)
        out += FeedBlock(ABlocks[i], {});
    out += "</div></center></body></html>\n";
    return out;
}

std::string FeedItemPage(const TZrFeedBlock& ABlock, std::string_view AReadAllLink) {
    return FeedPageStart(ABlock.Title) + FeedBlock(ABlock, AReadAllLink) + "</div></center></body></html>\n";
}

}  // namespace news
