#include "testkit/standin/KovraService.h"

#include "testkit/NumberTexts.h"
#include "testkit/ServerClock.h"

#include <zlib.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>

#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/standin/KovraGraphFiles.h"

namespace testkit::standin {

namespace fs = std::filesystem;

namespace {

struct Text {
    std::string cn, en;
};

// What a measure is reported as: the variants its indicators carry.
enum class KovraKind { MonthlyFlow, MonthlyLevel, Quarterly, Rate };

const std::vector<Text>& variantsOf(KovraKind AKind) {
    static const std::vector<Text> flow = {
        {"当月值", "Current Month"}, {"累计值", "YTD"}, {"当月同比", "Current Month YoY"}, {"累计同比", "YTD YoY"}};
    static const std::vector<Text> level = {{"期末值", "End of Period"}, {"同比", "YoY"}};
    static const std::vector<Text> quarter = {
        {"当季值", "Current Quarter"}, {"累计值", "YTD"}, {"当季同比", "Current Quarter YoY"}, {"累计同比", "YTD YoY"}};
    static const std::vector<Text> rate = {{"月", "Monthly"}};
    switch (AKind) {
        case KovraKind::MonthlyFlow:
            return flow;
        case KovraKind::MonthlyLevel:
            return level;
        case KovraKind::Quarterly:
            return quarter;
        case KovraKind::Rate:
            break;
    }
    return rate;
}

struct Folder {
    Text name;
    KovraKind kind;
    std::vector<Text> measures;
};

struct Top {
    Text name;
    std::vector<Folder> folders;
};

const std::vector<Text> kProvinces = {{"北京", "Beijing"},
                                      {"天津", "Tianjin"},
                                      {"河北", "Hebei"},
                                      {"山西", "Shanxi"},
                                      {"内蒙古", "Inner Mongolia"},
                                      {"辽宁", "Liaoning"},
                                      {"吉林", "Jilin"},
                                      {"黑龙江", "Heilongjiang"},
                                      {"上海", "Shanghai"},
                                      {"江苏", "Jiangsu"},
                                      {"浙江", "Zhejiang"},
                                      {"安徽", "Anhui"},
                                      {"福建", "Fujian"},
                                      {"江西", "Jiangxi"},
                                      {"山东", "Shandong"},
                                      {"河南", "Henan"},
                                      {"湖北", "Hubei"},
                                      {"湖南", "Hunan"},
                                      {"广东", "Guangdong"},
                                      {"广西", "Guangxi"},
                                      {"海南", "Hainan"},
                                      {"重庆", "Chongqing"},
                                      {"四川", "Sichuan"},
                                      {"贵州", "Guizhou"},
                                      {"云南", "Yunnan"},
                                      {"西藏", "Tibet"},
                                      {"陕西", "Shaanxi"},
                                      {"甘肃", "Gansu"},
                                      {"青海", "Qinghai"},
                                      {"宁夏", "Ningxia"},
                                      {"新疆", "Xinjiang"}};

std::vector<Text> byProvince(const std::string& ACn, const std::string& AEn) {
    std::vector<Text> out;
    for (const Text& p : kProvinces)
        out.push_back({p.cn + ":" + ACn, p.en + ": " + AEn});
    return out;
}

// New homes in the large cities: prices month on month and year on year.
std::vector<Text> byCity() {
    static const Text cities[] = {
        {"北京", "Beijing"},  {"天津", "Tianjin"},    {"石家庄", "Shijiazhuang"}, {"太原", "Taiyuan"},
        {"沈阳", "Shenyang"}, {"大连", "Dalian"},     {"长春", "Changchun"},      {"哈尔滨", "Harbin"},
        {"上海", "Shanghai"}, {"南京", "Nanjing"},    {"杭州", "Hangzhou"},       {"宁波", "Ningbo"},
        {"合肥", "Hefei"},    {"福州", "Fuzhou"},     {"厦门", "Xiamen"},         {"南昌", "Nanchang"},
        {"济南", "Jinan"},    {"青岛", "Qingdao"},    {"郑州", "Zhengzhou"},      {"武汉", "Wuhan"},
        {"长沙", "Changsha"}, {"广州", "Guangzhou"},  {"深圳", "Shenzhen"},       {"南宁", "Nanning"},
        {"海口", "Haikou"},   {"重庆", "Chongqing"},  {"成都", "Chengdu"},        {"贵阳", "Guiyang"},
        {"昆明", "Kunming"},  {"西安", "Xi'an"},      {"兰州", "Lanzhou"},        {"西宁", "Xining"},
        {"银川", "Yinchuan"}, {"乌鲁木齐", "Urumqi"}, {"呼和浩特", "Hohhot"}};
    std::vector<Text> out;
    for (const Text& c : cities) {
        out.push_back({"新建住宅价格指数:" + c.cn + ":环比", "New Home Prices: " + c.en + ": MoM"});
        out.push_back({"新建住宅价格指数:" + c.cn + ":同比", "New Home Prices: " + c.en + ": YoY"});
    }
    return out;
}

std::vector<Top> chinaMacro() {
    return {
        {{"国民经济核算", "National Accounts"},
         {{{"国内生产总值", "Gross Domestic Product"},
           KovraKind::Quarterly,
           {{"GDP", "GDP"}, {"GDP:不变价", "GDP: Constant Price"}, {"GDP:平减指数", "GDP: Deflator"}}},
          {{"三次产业", "Three Industries"},
           KovraKind::Quarterly,
           {{"第一产业增加值", "Value Added: Primary Industry"},
            {"第二产业增加值", "Value Added: Secondary Industry"},
            {"第三产业增加值", "Value Added: Tertiary Industry"},
            {"工业增加值", "Value Added: Industry"},
            {"建筑业增加值", "Value Added: Construction"},
            {"金融业增加值", "Value Added: Finance"},
            {"房地产业增加值", "Value Added: Real Estate"}}},
          {{"地区生产总值", "Regional GDP"}, KovraKind::Quarterly, byProvince("GDP", "GDP")},
          {{"地区居民收入", "Regional Household Income"},
           KovraKind::Quarterly,
           byProvince("人均可支配收入", "Disposable Income per Capita")}}},
        {{"价格指数", "Prices"},
         {{{"居民消费价格指数", "Consumer Price Index"},
           KovraKind::Rate,
           {{"CPI:当月同比", "CPI: YoY"},
            {"CPI:环比", "CPI: MoM"},
            {"CPI:食品:当月同比", "CPI: Food: YoY"},
            {"CPI:非食品:当月同比", "CPI: Non-food: YoY"},
            {"CPI:消费品:当月同比", "CPI: Consumer Goods: YoY"},
            {"CPI:服务:当月同比", "CPI: Services: YoY"},
            {"核心CPI:当月同比", "Core CPI: YoY"},
            {"CPI:猪肉:当月同比", "CPI: Pork: YoY"}}},
          {{"生产者价格指数", "Producer Price Index"},
           KovraKind::Rate,
           {{"PPI:当月同比", "PPI: YoY"},
            {"PPI:环比", "PPI: MoM"},
            {"PPI:生产资料:当月同比", "PPI: Means of Production: YoY"},
            {"PPI:生活资料:当月同比", "PPI: Means of Livelihood: YoY"},
            {"PPI:采掘工业:当月同比", "PPI: Mining: YoY"},
            {"PPI:原材料工业:当月同比", "PPI: Raw Materials: YoY"},
            {"PPI:加工工业:当月同比", "PPI: Processing: YoY"}}},
          {{"地区居民消费价格", "Regional CPI"}, KovraKind::Rate, byProvince("CPI:当月同比", "CPI: YoY")},
          {{"住宅价格", "House Prices"}, KovraKind::Rate, byCity()}}},
        {{"货币金融", "Money and Banking"},
         {{{"货币供应量", "Money Supply"}, KovraKind::MonthlyLevel, {{"M0", "M0"}, {"M1", "M1"}, {"M2", "M2"}}},
          {{"信贷收支", "Credit"},
           KovraKind::MonthlyLevel,
           {{"金融机构:各项贷款余额", "Financial Institutions: Loans"},
            {"金融机构:各项存款余额", "Financial Institutions: Deposits"},
            {"金融机构:住户贷款", "Financial Institutions: Household Loans"},
            {"金融机构:企业贷款", "Financial Institutions: Corporate Loans"}}},
          {{"社会融资规模", "Aggregate Financing"},
           KovraKind::MonthlyFlow,
           {{"社会融资规模", "Aggregate Financing"},
            {"社会融资规模:人民币贷款", "Aggregate Financing: RMB Loans"},
            {"社会融资规模:企业债券", "Aggregate Financing: Corporate Bonds"},
            {"社会融资规模:政府债券", "Aggregate Financing: Government Bonds"}}},
          {{"利率", "Interest Rates"},
           KovraKind::Rate,
           {{"贷款市场报价利率:1年", "Loan Prime Rate: 1Y"},
            {"贷款市场报价利率:5年", "Loan Prime Rate: 5Y"},
            {"银行间同业拆借利率:隔夜", "Interbank Rate: Overnight"},
            {"银行间同业拆借利率:7天", "Interbank Rate: 7D"},
            {"国债到期收益率:10年", "Treasury Yield: 10Y"},
            {"存款准备金率:大型金融机构", "Reserve Requirement Ratio: Large Banks"}}},
          {{"汇率", "Exchange Rates"},
           KovraKind::Rate,
           {{"人民币汇率中间价:美元", "RMB Central Parity: USD"},
            {"人民币汇率中间价:欧元", "RMB Central Parity: EUR"},
            {"人民币汇率中间价:日元", "RMB Central Parity: JPY"},
            {"人民币汇率中间价:港元", "RMB Central Parity: HKD"},
            {"人民币有效汇率指数", "RMB Effective Exchange Rate Index"}}}}},
        {{"对外贸易", "Foreign Trade"},
         {{{"进出口总额", "Imports and Exports"},
           KovraKind::MonthlyFlow,
           {{"进出口金额", "Total Trade"},
            {"出口金额", "Exports"},
            {"进口金额", "Imports"},
            {"贸易差额", "Trade Balance"}}},
          {{"按国家和地区", "By Country and Region"},
           KovraKind::MonthlyFlow,
           {{"出口金额:美国", "Exports: United States"},
            {"出口金额:欧盟", "Exports: European Union"},
            {"出口金额:东盟", "Exports: ASEAN"},
            {"出口金额:日本", "Exports: Japan"},
            {"出口金额:韩国", "Exports: Korea"},
            {"进口金额:美国", "Imports: United States"},
            {"进口金额:欧盟", "Imports: European Union"},
            {"进口金额:东盟", "Imports: ASEAN"}}},
          {{"外汇储备与外资", "Reserves and Foreign Investment"},
           KovraKind::MonthlyFlow,
           {{"外汇储备", "Foreign Exchange Reserves"}, {"实际使用外资金额", "Foreign Direct Investment"}}}}},
        {{"工业", "Industry"},
         {{{"工业增加值", "Industrial Value Added"},
           KovraKind::Rate,
           {{"工业增加值:当月同比", "Industrial Value Added: YoY"},
            {"工业增加值:累计同比", "Industrial Value Added: YTD YoY"},
            {"工业增加值:采矿业:当月同比", "Value Added: Mining: YoY"},
            {"工业增加值:制造业:当月同比", "Value Added: Manufacturing: YoY"},
            {"工业增加值:高技术产业:当月同比", "Value Added: High Technology: YoY"}}},
          {{"主要工业产品产量", "Output of Major Products"},
           KovraKind::MonthlyFlow,
           {{"产量:原煤", "Output: Raw Coal"},
            {"产量:原油", "Output: Crude Oil"},
            {"产量:发电量", "Output: Electricity"},
            {"产量:粗钢", "Output: Crude Steel"},
            {"产量:水泥", "Output: Cement"},
            {"产量:汽车", "Output: Motor Vehicles"},
            {"产量:集成电路", "Output: Integrated Circuits"},
            {"产量:智能手机", "Output: Smartphones"}}},
          {{"采购经理指数", "Purchasing Managers' Index"},
           KovraKind::Rate,
           {{"制造业PMI", "Manufacturing PMI"},
            {"制造业PMI:新订单", "Manufacturing PMI: New Orders"},
            {"制造业PMI:生产", "Manufacturing PMI: Output"},
            {"非制造业PMI:商务活动", "Non-manufacturing PMI: Business Activity"}}},
          {{"地区工业", "Regional Industry"}, KovraKind::MonthlyFlow, byProvince("发电量", "Power Generation")}}},
        {{"固定资产投资", "Fixed Asset Investment"},
         {{{"固定资产投资完成额", "Fixed Asset Investment"},
           KovraKind::MonthlyFlow,
           {{"固定资产投资完成额", "Fixed Asset Investment"},
            {"固定资产投资:制造业", "FAI: Manufacturing"},
            {"固定资产投资:基础设施", "FAI: Infrastructure"},
            {"房地产开发投资", "Real Estate Development Investment"}}},
          {{"地区固定资产投资", "Regional Fixed Asset Investment"},
           KovraKind::Rate,
           byProvince("固定资产投资:累计同比", "FAI: YTD YoY")}}},
        {{"国内贸易", "Domestic Trade"},
         {{{"社会消费品零售总额", "Retail Sales"},
           KovraKind::MonthlyFlow,
           {{"社会消费品零售总额", "Retail Sales"},
            {"社会消费品零售总额:城镇", "Retail Sales: Urban"},
            {"社会消费品零售总额:乡村", "Retail Sales: Rural"},
            {"网上商品零售额", "Online Retail Sales"}}},
          {{"地区社会消费品零售总额", "Regional Retail Sales"},
           KovraKind::MonthlyFlow,
           byProvince("社会消费品零售总额", "Retail Sales")}}},
        {{"财政", "Public Finance"},
         {{{"财政收支", "Revenue and Expenditure"},
           KovraKind::MonthlyFlow,
           {{"公共财政收入", "Public Revenue"},
            {"公共财政支出", "Public Expenditure"},
            {"税收收入", "Tax Revenue"},
            {"政府性基金收入", "Government Fund Revenue"}}},
          {{"地区财政收入", "Regional Public Revenue"},
           KovraKind::MonthlyFlow,
           byProvince("公共财政收入", "Public Revenue")}}},
        {{"人口与就业", "Population and Employment"},
         {{{"就业", "Employment"},
           KovraKind::Rate,
           {{"城镇调查失业率", "Surveyed Urban Unemployment Rate"},
            {"城镇新增就业人数", "New Urban Jobs"},
            {"外出农民工人数", "Migrant Workers"}}},
          {{"地区平均工资", "Regional Average Wages"},
           KovraKind::Rate,
           byProvince("城镇单位就业人员平均工资", "Average Wage of Urban Employees")}}},
    };
}

std::vector<Top> chinaIndustry() {
    const auto products = [](std::initializer_list<Text> AItems) { return std::vector<Text>(AItems); };
    return {
        {{"农林牧渔", "Agriculture"},
         {{{"种植业", "Crops"},
           KovraKind::MonthlyFlow,
           products({{"粮食产量", "Grain Output"},
                     {"稻谷产量", "Rice Output"},
                     {"小麦产量", "Wheat Output"},
                     {"玉米产量", "Corn Output"},
                     {"大豆产量", "Soybean Output"}})},
          {{"畜牧业", "Livestock"},
           KovraKind::MonthlyLevel,
           products({{"生猪存栏", "Hog Inventory"},
                     {"能繁母猪存栏", "Breeding Sow Inventory"},
                     {"猪肉产量", "Pork Output"},
                     {"禽蛋产量", "Egg Output"}})}}},
        {{"能源", "Energy"},
         {{{"煤炭", "Coal"},
           KovraKind::MonthlyFlow,
           products({{"原煤产量", "Raw Coal Output"},
                     {"焦炭产量", "Coke Output"},
                     {"煤炭进口量", "Coal Imports"},
                     {"动力煤价格", "Thermal Coal Price"}})},
          {{"电力", "Electricity"},
           KovraKind::MonthlyFlow,
           products({{"发电量", "Power Generation"},
                     {"火电发电量", "Thermal Power"},
                     {"水电发电量", "Hydropower"},
                     {"风电发电量", "Wind Power"},
                     {"太阳能发电量", "Solar Power"},
                     {"全社会用电量", "Power Consumption"}})},
          {{"石油天然气", "Oil and Gas"},
           KovraKind::MonthlyFlow,
           products({{"原油产量", "Crude Oil Output"},
                     {"原油加工量", "Crude Oil Processed"},
                     {"天然气产量", "Natural Gas Output"},
                     {"原油进口量", "Crude Oil Imports"},
                     {"成品油产量", "Refined Oil Output"}})},
          {{"地区原煤产量", "Regional Coal Output"},
           KovraKind::MonthlyFlow,
           byProvince("原煤产量", "Raw Coal Output")}}},
        {{"钢铁有色", "Metals"},
         {{{"钢铁", "Steel"},
           KovraKind::MonthlyFlow,
           products({{"生铁产量", "Pig Iron Output"},
                     {"粗钢产量", "Crude Steel Output"},
                     {"钢材产量", "Steel Products"},
                     {"铁矿石进口量", "Iron Ore Imports"},
                     {"钢材出口量", "Steel Exports"}})},
          {{"有色金属", "Non-ferrous Metals"},
           KovraKind::MonthlyFlow,
           products({{"十种有色金属产量", "Ten Non-ferrous Metals"},
                     {"精炼铜产量", "Refined Copper"},
                     {"电解铝产量", "Primary Aluminium"},
                     {"铅产量", "Lead"},
                     {"锌产量", "Zinc"}})}}},
        {{"化工建材", "Chemicals and Building Materials"},
         {{{"化工", "Chemicals"},
           KovraKind::MonthlyFlow,
           products({{"乙烯产量", "Ethylene Output"},
                     {"化肥产量", "Fertiliser Output"},
                     {"硫酸产量", "Sulphuric Acid"},
                     {"烧碱产量", "Caustic Soda"},
                     {"塑料制品产量", "Plastic Products"}})},
          {{"建材", "Building Materials"},
           KovraKind::MonthlyFlow,
           products({{"水泥产量", "Cement Output"},
                     {"平板玻璃产量", "Flat Glass Output"},
                     {"商品混凝土产量", "Ready-mixed Concrete"}})}}},
        {{"汽车", "Automobiles"},
         {{{"产销", "Production and Sales"},
           KovraKind::MonthlyFlow,
           products({{"汽车产量", "Vehicle Output"},
                     {"汽车销量", "Vehicle Sales"},
                     {"乘用车销量", "Passenger Car Sales"},
                     {"商用车销量", "Commercial Vehicle Sales"},
                     {"新能源汽车销量", "New Energy Vehicle Sales"},
                     {"汽车出口量", "Vehicle Exports"}})},
          {{"地区汽车产量", "Regional Vehicle Output"},
           KovraKind::MonthlyFlow,
           byProvince("汽车产量", "Vehicle Output")}}},
        {{"房地产", "Real Estate"},
         {{{"开发与销售", "Development and Sales"},
           KovraKind::MonthlyFlow,
           products({{"房地产开发投资", "Development Investment"},
                     {"商品房销售面积", "Floor Space Sold"},
                     {"商品房销售额", "Sales Value"},
                     {"房屋新开工面积", "Floor Space Started"},
                     {"房屋竣工面积", "Floor Space Completed"},
                     {"土地购置面积", "Land Purchased"}})},
          {{"地区商品房销售", "Regional Sales"}, KovraKind::MonthlyFlow, byProvince("商品房销售额", "Sales Value")}}},
        {{"交通运输", "Transportation"},
         {{{"货运", "Freight"},
           KovraKind::MonthlyFlow,
           products({{"货运量", "Freight Volume"},
                     {"铁路货运量", "Rail Freight"},
                     {"公路货运量", "Road Freight"},
                     {"港口货物吞吐量", "Port Throughput"},
                     {"集装箱吞吐量", "Container Throughput"}})},
          {{"客运", "Passengers"},
           KovraKind::MonthlyFlow,
           products({{"客运量", "Passenger Volume"},
                     {"民航客运量", "Air Passengers"},
                     {"铁路客运量", "Rail Passengers"}})}}},
        {{"电子通信", "Electronics and Telecom"},
         {{{"电子", "Electronics"},
           KovraKind::MonthlyFlow,
           products({{"集成电路产量", "Integrated Circuits"},
                     {"微型计算机产量", "Computers"},
                     {"手机产量", "Mobile Phones"},
                     {"彩色电视机产量", "Colour TV Sets"}})},
          {{"通信", "Telecom"},
           KovraKind::MonthlyLevel,
           products({{"移动电话用户", "Mobile Subscribers"},
                     {"宽带用户", "Broadband Subscribers"},
                     {"5G基站", "5G Base Stations"}})}}},
    };
}

std::vector<Top> overseasMacro() {
    static const Text countries[] = {
        {"美国", "United States"}, {"欧元区", "Euro Area"}, {"日本", "Japan"},         {"英国", "United Kingdom"},
        {"德国", "Germany"},       {"法国", "France"},      {"韩国", "Korea"},         {"印度", "India"},
        {"巴西", "Brazil"},        {"加拿大", "Canada"},    {"澳大利亚", "Australia"}, {"意大利", "Italy"},
        {"西班牙", "Spain"},       {"俄罗斯", "Russia"},    {"墨西哥", "Mexico"},      {"印度尼西亚", "Indonesia"},
        {"南非", "South Africa"},  {"瑞士", "Switzerland"}, {"新加坡", "Singapore"}};
    static const Folder sections[] = {
        {{"国民账户", "National Accounts"},
         KovraKind::Quarterly,
         {{"GDP", "GDP"}, {"GDP:不变价", "Real GDP"}, {"个人消费支出", "Personal Consumption"}}},
        {{"价格", "Prices"},
         KovraKind::Rate,
         {{"CPI:同比", "CPI: YoY"},
          {"核心CPI:同比", "Core CPI: YoY"},
          {"PPI:同比", "PPI: YoY"},
          {"进口价格指数:同比", "Import Prices: YoY"}}},
        {{"货币", "Money"},
         KovraKind::MonthlyLevel,
         {{"M2", "M2"},
          {"基础货币", "Monetary Base"},
          {"政策利率", "Policy Rate"},
          {"国债收益率:10年", "Government Bond Yield: 10Y"},
          {"汇率:兑美元", "Exchange Rate: per USD"}}},
        {{"贸易", "Trade"},
         KovraKind::MonthlyFlow,
         {{"出口", "Exports"}, {"进口", "Imports"}, {"贸易差额", "Trade Balance"}}},
        {{"就业", "Labour"},
         KovraKind::Rate,
         {{"失业率", "Unemployment Rate"},
          {"就业人数", "Employment"},
          {"平均时薪:同比", "Hourly Earnings: YoY"},
          {"劳动参与率", "Participation Rate"}}},
        {{"工业", "Industry"},
         KovraKind::Rate,
         {{"工业生产指数:同比", "Industrial Production: YoY"},
          {"制造业PMI", "Manufacturing PMI"},
          {"服务业PMI", "Services PMI"}}},
    };
    std::vector<Top> out;
    for (const Text& c : countries) {
        Top top{c, {}};
        for (const Folder& f : sections) {
            Folder mine{f.name, f.kind, {}};
            for (const Text& m : f.measures)
                mine.measures.push_back({c.cn + ":" + m.cn, c.en + ": " + m.en});
            top.folders.push_back(std::move(mine));
        }
        out.push_back(std::move(top));
    }
    return out;
}

}  // namespace

std::vector<KovraNode> kovraCatalogue(int ADatabase) {
    static const Text roots[] = {{"中国宏观经济", "China Macroeconomy"},
                                 {"中国行业经济", "China Industry"},
                                 {"全球宏观经济", "Global Macroeconomy"}};
    if (ADatabase < 0 || ADatabase > 2)
        throw std::invalid_argument("no catalogue " + std::to_string(ADatabase));
    const std::vector<Top> tops = ADatabase == 0 ? chinaMacro() : ADatabase == 1 ? chinaIndustry() : overseasMacro();
    // Ids are distinct across the databases, as the server's are.
    std::uint32_t next = 100000u * static_cast<std::uint32_t>(ADatabase + 1);
    std::vector<KovraNode> nodes;
    const std::uint32_t root = next++;
    nodes.push_back({root, 0, true, roots[ADatabase].cn, roots[ADatabase].en});
    for (const Top& top : tops) {
        const std::uint32_t topId = next++;
        nodes.push_back({topId, root, true, top.name.cn, top.name.en});
        for (const Folder& folder : top.folders) {
            const std::uint32_t folderId = next++;
            nodes.push_back({folderId, topId, true, folder.name.cn, folder.name.en});
            for (const Text& m : folder.measures)
                for (const Text& v : variantsOf(folder.kind)) {
                    // A rate is one series; the others one per variant.
                    if (folder.kind == KovraKind::Rate)
                        nodes.push_back({next++, folderId, false, m.cn, m.en});
                    else
                        nodes.push_back({next++, folderId, false, m.cn + ":" + v.cn, m.en + ": " + v.en});
                }
        }
    }
    return nodes;
}

namespace {

void le16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void le32(std::string& out, std::uint32_t v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

// The code page 936 characters of a name: one byte below 128, else two.
std::vector<std::string> charactersOf(const std::string& ACp936) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ACp936.size();) {
        const std::size_t n = static_cast<unsigned char>(ACp936[i]) >= 128 && i + 1 < ACp936.size() ? 2 : 1;
        out.push_back(ACp936.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

std::string kovraTreeFile(const std::vector<KovraNode>& ANodes, bool AChinese, double ATimeStamp) {
    constexpr std::size_t kGroup = 5000;
    std::string out(18, '\0');
    std::string records;
    const std::size_t groups = (ANodes.size() + kGroup - 1) / kGroup;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t first = g * kGroup, last = std::min(ANodes.size(), first + kGroup);
        std::vector<std::vector<std::string>> names;
        std::map<std::string, std::uint32_t> codes;
        for (std::size_t i = first; i < last; ++i) {
            const std::string& name = AChinese ? ANodes[i].chinese : ANodes[i].english;
            names.push_back(charactersOf(platform::text::utf8ToCp936(name)));
            for (const std::string& c : names.back())
                codes.emplace(c, 0);
        }
        // One length for every code, at least 2 bits.
        std::uint32_t bits = 2;
        while ((std::size_t{1} << bits) < codes.size())
            ++bits;
        if (bits > 24)
            throw std::length_error("too many characters for one table");
        std::uint32_t value = 0;
        for (auto& [text, code] : codes)
            code = value++;
        // The count block: word 0 the phrases, word L-1 those of L bits.
        for (std::uint32_t w = 0; w < 24; ++w)
            le16(out, w == 0 ? codes.size() : w == bits - 1 && !codes.empty() ? codes.size() : 0xFFFF);
        const std::size_t codeBytes = (bits + 7) / 8;
        for (const auto& [text, code] : codes) {
            for (std::size_t b = codeBytes; b-- > 0;)
                out += static_cast<char>((code >> (8 * b)) & 0xFF);
            out += static_cast<char>(text.size());
            out += text;
        }
        for (std::size_t i = first; i < last; ++i) {
            const KovraNode& node = ANodes[i];
            le32(records, node.id);
            le32(records,
                 (node.parent & 0x1FFFFFF) | (static_cast<std::uint32_t>(g) << 25) | (node.folder ? 1u << 31 : 0));
            const std::vector<std::string>& chars = names[i - first];
            const std::size_t nameBits = chars.size() * bits;
            le16(records, static_cast<std::uint32_t>(nameBits));
            std::string packed((nameBits + 7) / 8, '\0');
            std::size_t at = 0;
            for (const std::string& c : chars) {
                const std::uint32_t code = codes.at(c);
                for (std::uint32_t b = bits; b-- > 0; ++at)
                    if ((code >> b) & 1)
                        packed[at / 8] = static_cast<char>(packed[at / 8] | (0x80 >> (at % 8)));
            }
            records += packed;
        }
    }
    out += records;
    // The header: size, version 1, stamp, node and table counts.
    std::string header;
    le32(header, static_cast<std::uint32_t>(out.size()));
    header += '\1';
    char stamp[8];
    std::memcpy(stamp, &ATimeStamp, 8);
    header.append(stamp, 8);
    le32(header, static_cast<std::uint32_t>(ANodes.size()));
    header += static_cast<char>(groups);
    out.replace(0, 18, header);
    return out;
}

std::string zipOfOne(const fs::path& AFile, const std::string& AEntry, const std::string& ABytes) {
    zipFile zip = zipOpen(AFile.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    bool ok = zip && zipOpenNewFileInZip(zip, AEntry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                         Z_DEFAULT_COMPRESSION) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, ABytes.data(), static_cast<unsigned>(ABytes.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    if (zip && zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    if (!ok)
        throw std::runtime_error("cannot write " + AFile.string());
    std::ifstream in(AFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

// The indicators of every catalogue by id, with the name of their variant
// and whether their measure is quarterly.
struct KovraLeaf {
    std::string variant;  // after the ':' of the Chinese name; empty for a rate
    bool quarterly = false;
};
const std::map<uint32_t, KovraLeaf>& kovraCatalogueLeaves() {
    static const std::map<uint32_t, KovraLeaf> leaves = [] {
        std::map<uint32_t, KovraLeaf> out;
        for (int db = 0; db <= 2; ++db) {
            const std::vector<KovraNode> nodes = kovraCatalogue(db);
            std::map<uint32_t, bool> quarterFolder;
            for (const KovraNode& n : nodes)
                if (!n.folder && n.chinese.find("当季") != std::string::npos)
                    quarterFolder[n.parent] = true;
            for (const KovraNode& n : nodes) {
                if (n.folder)
                    continue;
                const std::size_t colon = n.chinese.rfind(':');
                out[n.id] = {colon == std::string::npos ? std::string() : n.chinese.substr(colon + 1),
                             quarterFolder.count(n.parent) > 0};
            }
        }
        return out;
    }();
    return leaves;
}

int32_t kovraMonthEnd(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return y * 10000 + m * 100 + kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace

std::vector<KovraObservation> kovraHistory(uint32_t AId, int32_t AToday) {
    const auto& leaves = kovraCatalogueLeaves();
    const auto it = leaves.find(AId);
    if (it == leaves.end())
        return {};
    const KovraLeaf& leaf = it->second;
    const int lastYear = AToday / 10000, lastMonth = AToday / 100 % 100;
    std::mt19937 random(AId);
    std::normal_distribution<double> noise(0, 1);
    const bool yoy = leaf.variant.find("同比") != std::string::npos;
    const bool ytd = leaf.variant.find("累计") != std::string::npos;
    const bool rate = leaf.variant.empty();
    // A level growing by about 6 to 10 per cent a year with a season.
    const double base = 200 + (AId % 97) * 40, growth = 0.06 + (AId % 5) * 0.01;
    std::vector<KovraObservation> out;
    double sum = 0, walk = 2 + (AId % 7) * 0.5;
    for (int y = 2000; y <= lastYear; ++y) {
        sum = 0;
        // Up to the last month that has ended.
        for (int m = 1; m <= 12 && (y < lastYear || m < lastMonth); ++m) {
            const double t = (y - 2000) + (m - 1) / 12.0;
            const double season = 1 + 0.08 * std::sin(m * 0.52 + AId % 3);
            const double level = base * std::pow(1 + growth, t) * season * (1 + 0.01 * noise(random));
            sum += level;
            walk = std::clamp(walk + 0.05 * noise(random), 0.5, 8.0);
            if (leaf.quarterly && m % 3 != 0)
                continue;
            double v = ytd ? sum : level;
            if (yoy)
                v = growth * 100 + 1.5 * std::sin(t * 1.3) + 0.4 * noise(random);
            else if (rate)
                v = walk;
            out.push_back({kovraMonthEnd(y, m), std::round(v * 100) / 100});
        }
    }
    return out;
}

namespace {

// A text of the properties answer: its code page 936 length and bytes.
void kovraPropsTextField(std::string& out, const std::string& AUtf8) {
    const std::string bytes = platform::text::utf8ToCp936(AUtf8);
    le32(out, static_cast<uint32_t>(bytes.size()));
    out += bytes;
}

// The catalogue's indicators that have a note (below).
bool kovraNoteHolder(uint32_t AId);

}  // namespace

std::string kovraPropsAnswer(int ADatabase, uint32_t AFolder, bool AChinese, int32_t AToday) {
    const auto& leaves = kovraCatalogueLeaves();
    std::string entries;
    uint32_t count = 0;
    for (const KovraNode& n : kovraCatalogue(ADatabase)) {
        if (n.folder || n.parent != AFolder)
            continue;
        const auto leaf = leaves.find(n.id);
        if (leaf == leaves.end())
            continue;
        const std::vector<KovraObservation> history = kovraHistory(n.id, AToday);
        if (history.empty())
            continue;
        ++count;
        le32(entries, n.id);
        kovraPropsTextField(entries, "KV" + std::to_string(ADatabase) + std::to_string(n.id));
        // Months as yyyymm: the first and the last observation's, updated today.
        le32(entries, static_cast<uint32_t>(history.front().date / 100));
        le32(entries, static_cast<uint32_t>(history.back().date / 100));
        le32(entries, static_cast<uint32_t>(AToday));
        entries.push_back(static_cast<char>(leaf->second.quarterly ? 4 : 3));
        const bool overseas = ADatabase == 2;
        kovraPropsTextField(entries, AChinese ? (overseas ? "美国" : "中国") : (overseas ? "United States" : "China"));
        kovraPropsTextField(entries, AChinese ? "国家统计局" : "National Bureau of Statistics");
        kovraPropsTextField(entries, AChinese ? "人民币" : "CNY");
        const bool percent = leaf->second.variant.empty() || leaf->second.variant.find("同比") != std::string::npos;
        kovraPropsTextField(entries, percent ? "%" : (AChinese ? "亿元" : "100 million yuan"));
        kovraPropsTextField(entries, AChinese ? n.chinese : n.english);
        entries.push_back(2);  // decimals
        entries.push_back(ADatabase == 0 && kovraNoteHolder(n.id) ? 1 : 0);
    }
    std::string answer;
    le32(answer, count);
    return answer + entries;
}

namespace {

// One text of the request: a 32-bit length and the bytes.
std::string kovraSearchField(const std::string& ABody, std::size_t& AAt) {
    if (ABody.size() - AAt < 4)
        throw std::runtime_error("the search request ends early");
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = n << 8 | static_cast<unsigned char>(ABody[AAt + static_cast<std::size_t>(i)]);
    AAt += 4;
    if (n > ABody.size() - AAt)
        throw std::runtime_error("a search text beyond the request");
    std::string out = ABody.substr(AAt, n);
    AAt += n;
    return out;
}

bool kovraNoteHolder(uint32_t AId) {
    for (const KovraNode& n : kovraCatalogue(0))
        if (n.id == AId)
            return !n.folder && n.chinese.rfind("GDP", 0) == 0;
    return false;
}

}  // namespace

std::string kovraSearchAnswer(const std::string& ABody, int32_t AToday) {
    std::size_t at = 1;
    if (ABody.empty() || ABody[0] != 1)
        throw std::runtime_error("not a search request");
    const std::string text = kovraSearchField(ABody, at), databases = kovraSearchField(ABody, at);
    kovraSearchField(ABody, at);  // the source: the stand-in's are all one
    if (ABody.size() - at != 8)
        throw std::runtime_error("the search options do not read");
    const bool caseSensitive = ABody[at] != 0, tables = ABody[at + 2] != 0, indicators = ABody[at + 3] != 0;
    const uint32_t language = static_cast<unsigned char>(ABody[at + 4]) | static_cast<unsigned char>(ABody[at + 5])
                                                                              << 8;
    std::vector<std::string> words;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t blank = text.find(' ', from);
        const std::string word = text.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
        if (!word.empty())
            words.push_back(caseSensitive ? word : platform::text::asciiLower(word));
        from = blank == std::string::npos ? text.size() : blank + 1;
    }
    const auto& leaves = kovraCatalogueLeaves();
    std::string entries;
    uint32_t count = 0;
    for (std::size_t from = 0; from < databases.size() && !words.empty();) {
        const std::size_t comma = databases.find(',', from);
        const std::string id = databases.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        from = comma == std::string::npos ? databases.size() : comma + 1;
        if (id.size() != 1 || id[0] < '0' || id[0] > '2')
            continue;
        const int db = id[0] - '0';
        const bool chinese = language == 2052;
        for (const KovraNode& n : kovraCatalogue(db)) {
            if (n.id == 0 || count >= 500 || (n.folder ? !tables : !indicators))
                continue;
            const std::string name = platform::text::utf8ToCp936(chinese ? n.chinese : n.english);
            const std::string seen = caseSensitive ? name : platform::text::asciiLower(name);
            if (!std::all_of(words.begin(), words.end(),
                             [&](const std::string& w) { return seen.find(w) != std::string::npos; }))
                continue;
            const auto leaf = leaves.find(n.id);
            const std::vector<KovraObservation> history =
                n.folder ? std::vector<KovraObservation>{} : kovraHistory(n.id, AToday);
            ++count;
            le32(entries, n.id);
            kovraPropsTextField(entries, n.folder ? "" : "KV" + std::to_string(db) + std::to_string(n.id));
            le32(entries, history.empty() ? 0 : static_cast<uint32_t>(history.front().date / 100));
            le32(entries, history.empty() ? 0 : static_cast<uint32_t>(history.back().date / 100));
            entries.push_back(static_cast<char>(n.folder ? 0 : leaf != leaves.end() && leaf->second.quarterly ? 4 : 3));
            const bool overseas = db == 2;
            kovraPropsTextField(entries,
                                chinese ? (overseas ? "美国" : "中国") : (overseas ? "United States" : "China"));
            kovraPropsTextField(entries, chinese ? "国家统计局" : "National Bureau of Statistics");
            kovraPropsTextField(entries, chinese ? "人民币" : "CNY");
            const bool percent = leaf == leaves.end() || leaf->second.variant.empty() ||
                                 leaf->second.variant.find("同比") != std::string::npos;
            kovraPropsTextField(entries, n.folder ? "" : percent ? "%" : (chinese ? "亿元" : "100 million yuan"));
            kovraPropsTextField(entries, chinese ? n.chinese : n.english);
            entries.push_back(2);
            entries.push_back(db == 0 && kovraNoteHolder(n.id) ? 1 : 0);
            le32(entries, static_cast<uint32_t>(db));
            le32(entries, language);
            le32(entries, n.parent);
            entries.push_back(n.folder ? 1 : 0);
        }
    }
    std::string answer;
    le32(answer, count);
    return answer + entries;
}

std::string kovraNote(uint32_t AId, bool AChinese) {
    if (!kovraNoteHolder(AId))
        return {};
    return AChinese ? "国内生产总值按季度核算，当季值为本季度的生产总值。"
                    : "Gross domestic product is accounted quarterly; the quarter's value is that quarter's output.";
}

std::string KovraService::dataAnswer(const std::string& AZippedBody, int AAction) {
    // The request: unzipped from a scratch file of the stand-in's own.
    std::string body;
    {
        std::lock_guard lock(mutex_);
        const fs::path file = work_ / ("request-" + std::to_string(++scratch_) + ".zip");
        std::ofstream(file, std::ios::binary) << AZippedBody;
        unzFile zip = unzOpen(file.c_str());
        bool ok = zip && unzGoToFirstFile(zip) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK;
        char buf[4096];
        int n = 0;
        while (ok && (n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0 && body.size() < (1u << 20))
            body.append(buf, static_cast<size_t>(n));
        if (zip)
            unzClose(zip);
        fs::remove(file);
        if (!ok || n < 0)
            throw std::runtime_error("not a zipped request");
    }
    if (body.size() < 3 || body[0] != 1)
        throw std::runtime_error("not a data request");
    const size_t count = static_cast<unsigned char>(body[1]) | static_cast<unsigned char>(body[2]) << 8;
    if (body.size() != 3 + 19 * count)
        throw std::runtime_error("the request's count and records disagree");
    std::string answer = {'', ''};
    le16(answer, AAction == 2 ? 0 : static_cast<uint32_t>(count));
    if (AAction == 2)
        return answer;
    for (size_t i = 0; i < count; ++i) {
        const char* r = body.data() + 3 + 19 * i;
        uint32_t id, today;
        std::memcpy(&id, r + 1, 4);
        std::memcpy(&today, r + 9, 4);
        const std::vector<KovraObservation> history = kovraHistory(id, static_cast<int32_t>(today));
        le32(answer, today);
        le16(answer, static_cast<uint32_t>(history.size()));
        for (const KovraObservation& o : history) {
            le32(answer, static_cast<uint32_t>(o.date));
            char v[8];
            std::memcpy(v, &o.value, 8);
            answer.append(v, 8);
        }
    }
    return answer;
}

KovraService::KovraService(HttpServer& AServer, const fs::path& AWork) : work_(AWork) {
    fs::create_directories(AWork);
    // Each catalogue is stamped with the servers' day, at noon: a tree cached
    // on one day is current all that day and is replaced by the next day's.
    AServer.on("GET", kTreePath, [this](const HttpRequest& r) {
        const std::string name = r.queryValue("name"), lan = r.queryValue("lan");
        const int db = name.size() == 1 ? name[0] - '0' : -1;
        if (db < 0 || db > 2 || lan.size() != 1 || (lan[0] != 'c' && lan[0] != 'e'))
            return httpAnswer(404, "no such catalogue");
        const std::chrono::sys_days today = dayOf(serverClockOf(std::chrono::system_clock::now()).date);
        // Days since 1899-12-30, the stamp's count.
        const double stamp = (today - std::chrono::sys_days(std::chrono::year(1899) / 12 / 30)).count() + 0.5;
        std::lock_guard lock(mutex_);
        auto& [stamped, archive] = archives_[{db, lan[0]}];
        if (stamped != stamp) {
            const std::string file = "Kovra" + name + (lan[0] == 'c' ? ".chs" : ".enu");
            archive = zipOfOne(work_ / (file + ".zip"), "zippedfile",
                               kovraTreeFile(kovraCatalogue(db), lan[0] == 'c', stamp));
            stamped = stamp;
        }
        return httpAnswer(200, archive, "application/x-zip-compressed");
    });
    // The economic calendar and the forecasts: the next releases of the
    // first database's monthly and quarterly indicators, in either language.
    for (const bool calendar : {true, false})
        AServer.on(
            "GET", calendar ? "/kovrahome/calendar.aspx" : "/kovrahome/forecast.aspx",
            [calendar](const HttpRequest& r) {
                const bool chinese = r.queryValue("type") != "en";
                const ServerClock now = serverClockOf(std::chrono::system_clock::now());
                std::string rows;
                int shown = 0;
                for (const KovraNode& n : kovraCatalogue(0)) {
                    if (n.folder || shown == 12)
                        continue;
                    const std::vector<KovraObservation> h = kovraHistory(n.id, now.date);
                    if (h.empty())
                        continue;
                    const double last = h.back().value;
                    const std::chrono::sys_days release = dayOf(now.date) + std::chrono::days(1 + shown * 2);
                    const std::string day = std::to_string(dateOf(release));
                    char figure[32];
                    std::snprintf(figure, sizeof figure, "%s",
                                  testkit::fixedC(calendar ? last : last * 1.02, 2).c_str());
                    rows += "<tr><td>" + day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6) + "</td><td>" +
                            (chinese ? n.chinese : n.english) + "</td><td>" + figure + "</td></tr>";
                    ++shown;
                }
                const std::string title =
                    calendar ? (chinese ? "经济日历" : "Calendar") : (chinese ? "宏观预测" : "Forecast");
                const std::string head = calendar ? (chinese ? "前值" : "Previous") : (chinese ? "预测值" : "Forecast");
                return httpAnswer(200,
                                  "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                                      "</title></head><body><h2>" + title + "</h2><table><tr><th>" +
                                      (chinese ? "日期" : "Date") + "</th><th>" + (chinese ? "指标" : "Indicator") +
                                      "</th><th>" + head + "</th></tr>" + rows + "</table></body></html>",
                                  "text/html; charset=utf-8");
            });
    // The maker's template list: the two graphs of the stand-in's own writer.
    AServer.on("GET", std::string(kTemplatePath) + "zelmtemp2.xml", [](const HttpRequest&) {
        return httpAnswer(200,
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<templates><group>"
                          "<folder name=\"宏观图形\" name_en=\"Macro Graphs\">"
                          "<item name=\"GDP与CPI\" name_en=\"GDP and CPI\" url=\"graphs/gdpcpi.qgt\"/>"
                          "<item name=\"M2增速\" name_en=\"M2 Growth\" url=\"graphs/m2.qgt\"/>"
                          "</folder></group></templates>",
                          "text/xml");
    });
    for (int i : {0, 1})
        AServer.on("GET", std::string(kTemplatePath) + (i == 0 ? "graphs/gdpcpi.qgt" : "graphs/m2.qgt"),
                   [i](const HttpRequest&) {
                       const std::time_t now = std::time(nullptr);
                       std::tm day{};
                       gmtime_r(&now, &day);
                       const int32_t today = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
                       return httpAnswer(200, kovraGraphFiles(today)[static_cast<std::size_t>(i)].bytes,
                                         "application/octet-stream");
                   });
    AServer.on("GET", kPropsPath, [this](const HttpRequest& r) {
        const std::string id = r.queryValue("id"), db = r.queryValue("dbid"), lan = r.queryValue("lan");
        if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos || db.size() != 1 ||
            db[0] < '0' || db[0] > '2' || (lan != "c" && lan != "e"))
            return httpAnswer(404, "no such node");
        const std::time_t now = std::time(nullptr);
        std::tm day{};
        gmtime_r(&now, &day);
        const int32_t today = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
        const std::string answer =
            kovraPropsAnswer(db[0] - '0', static_cast<uint32_t>(std::stoul(id)), lan == "c", today);
        std::lock_guard lock(mutex_);
        const fs::path file = work_ / ("props-" + std::to_string(++scratch_) + ".zip");
        const std::string zipped = zipOfOne(file, "zippedfile", answer);
        fs::remove(file);
        return httpAnswer(200, zipped, "application/x-zip-compressed");
    });
    AServer.on("POST", kSearchPath, [this](const HttpRequest& r) {
        const std::time_t now = std::time(nullptr);
        std::tm day{};
        gmtime_r(&now, &day);
        const int32_t today = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
        try {
            const std::string answer = kovraSearchAnswer(r.body, today);
            std::lock_guard lock(mutex_);
            const fs::path file = work_ / ("search-" + std::to_string(++scratch_) + ".zip");
            const std::string zipped = zipOfOne(file, "zippedfile", answer);
            fs::remove(file);
            return httpAnswer(200, zipped, "application/x-zip-compressed");
        } catch (const std::exception& e) {
            return httpAnswer(400, e.what());
        }
    });
    AServer.on("GET", kNotePath, [this](const HttpRequest& r) {
        const std::string id = r.queryValue("id"), lan = r.queryValue("lan");
        if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos ||
            (lan != "c" && lan != "e"))
            return httpAnswer(404, "no such note");
        const std::string note =
            platform::text::utf8ToCp936(kovraNote(static_cast<uint32_t>(std::stoul(id)), lan == "c"));
        std::string entry;
        le32(entry, static_cast<uint32_t>(note.size()));
        entry += note;
        std::lock_guard lock(mutex_);
        const fs::path file = work_ / ("note-" + std::to_string(++scratch_) + ".zip");
        const std::string zipped = zipOfOne(file, "zippedfile", entry);
        fs::remove(file);
        return httpAnswer(200, zipped, "application/x-zip-compressed");
    });
    AServer.on("POST", kDataPath, [this](const HttpRequest& r) {
        const std::string action = r.queryValue("action");
        if (action != "1" && action != "2")
            return httpAnswer(400, "unknown action");
        try {
            const std::string answer = dataAnswer(r.body, action[0] - '0');
            std::lock_guard lock(mutex_);
            const fs::path file = work_ / ("answer-" + std::to_string(++scratch_) + ".zip");
            const std::string zipped = zipOfOne(file, "zippedfile", answer);
            fs::remove(file);
            return httpAnswer(200, zipped, "application/x-zip-compressed");
        } catch (const std::exception& e) {
            return httpAnswer(400, e.what());
        }
    });
}

}  // namespace testkit::standin
