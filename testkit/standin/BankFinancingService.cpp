#include "testkit/standin/BankFinancingService.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/Universe.h"

namespace testkit::standin {

namespace {

namespace pelmo = testkit::pelmo;

std::string gbText(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

struct BankOfType {
    const char* type;
    const char* typeCode;
    std::vector<std::pair<const char*, const char*>> banks;
};

const std::vector<BankOfType>& bankTypes() {
    static const std::vector<BankOfType> types = {
        {"国有控股商业银行",
         "1",
         {{"工商银行", "B001"}, {"农业银行", "B002"}, {"建设银行", "B003"}, {"交通银行", "B004"}}},
        {"全国性股份制银行", "2", {{"招商银行", "B011"}, {"兴业银行", "B012"}, {"光大银行", "B013"}}},
        {"城市商业银行", "3", {{"上海银行", "B101"}, {"南京银行", "B102"}, {"宁波银行", "B103"}}},
        {"外资银行", "4", {{"汇丰银行", "B201"}, {"渣打银行", "B202"}}},
    };
    return types;
}

struct Province {
    const char* name;
    const char* code;
    std::vector<std::pair<const char*, const char*>> cities;
};

const std::vector<Province>& provinces() {
    static const std::vector<Province> list = {
        {"北京市", "110000", {{"北京市", "110100"}}},
        {"上海市", "310000", {{"上海市", "310100"}}},
        {"江苏省", "320000", {{"南京市", "320100"}, {"苏州市", "320500"}, {"无锡市", "320200"}}},
        {"浙江省", "330000", {{"杭州市", "330100"}, {"宁波市", "330200"}}},
        {"广东省", "440000", {{"广州市", "440100"}, {"深圳市", "440300"}}},
        {"香港特别行政区", "810000", {{"中西区", "810001"}}},
    };
    return list;
}

constexpr int kProducts = 2000;

// The value after "name=" up to the next blank.
std::string parameter(const std::string& ACommand, const std::string& AName) {
    const std::size_t p = ACommand.find(" " + AName + "=");
    if (p == std::string::npos)
        return {};
    const std::size_t start = p + AName.size() + 2;
    if (start < ACommand.size() && ACommand[start] == '[') {
        const std::size_t end = ACommand.find(']', start);
        return ACommand.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    const std::size_t end = ACommand.find(' ', start);
    return ACommand.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string twoDecimals(double AValue) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", AValue);
    return text;
}

std::string products(const std::string& ACommand, uint64_t ASeed) {
    const std::string issuers = "," + parameter(ACommand, "issuerID") + ",";
    const std::string keyword = parameter(ACommand, "keyword");
    const char* const currencies[] = {"人民币", "美元", "港币", "澳元", "欧元"};
    const char* const kinds[] = {"保本固定型", "保本浮动型", "非保本型"};
    const char* const assets[] = {"债券", "利率", "票据", "信贷资产", "汇率", "股票"};
    const char* const names[] = {"稳健", "安心", "月月盈", "天天利", "步步高", "聚财"};
    std::vector<pelmo::Column> columns(48, {"", pelmo::String});
    std::vector<std::pair<const char*, const char*>> banks;
    for (const BankOfType& t : bankTypes())
        banks.insert(banks.end(), t.banks.begin(), t.banks.end());
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < kProducts; ++i) {
        Rng rng(mix(ASeed, "bank-product" + std::to_string(i)));
        const auto& bank = banks[static_cast<std::size_t>(i) % banks.size()];
        if (issuers != ",," && issuers.find(std::string(",") + bank.second + ",") == std::string::npos)
            continue;
        const std::string name =
            std::string(bank.first) + names[rng.between(0, 5)] + "理财" + std::to_string(i + 1) + "号";
        if (!keyword.empty() && name.find(keyword) == std::string::npos)
            continue;
        const Province& province = provinces()[static_cast<std::size_t>(rng.between(0, 4))];
        const int days = static_cast<int>(rng.between(7, 720));
        const double low = static_cast<double>(rng.between(200, 450)) / 100.0;
        const double high = low + static_cast<double>(rng.between(0, 150)) / 100.0;
        std::vector<std::string> row(48);
        char code[16];
        std::snprintf(code, sizeof code, "LC%06d", i + 1);
        row[0] = code;
        row[1] = gbText(bank.first);
        row[2] = bank.second;
        row[3] = gbText(name);
        row[4] = gbText(currencies[rng.between(0, 4)]);
        row[5] = gbText(kinds[rng.between(0, 2)]);
        row[6] = gbText(assets[rng.between(0, 5)]);
        row[7] = gbText("其他");
        row[10] = gbText(bank.first);
        row[11] = twoDecimals(high);
        row[12] = twoDecimals(low);
        row[19] = "2026" + std::to_string(10 + i % 3) + "01";
        row[20] = "2026" + std::to_string(10 + i % 3) + "15";
        row[23] = gbText(std::to_string(days) + "天");
        row[24] = "100";
        row[25] = std::to_string(days);
        row[28] = gbText(province.name);
        row[29] = gbText("5万元");
        row[34] = gbText(i % 3 ? "个人" : "机构");
        rows.push_back(std::move(row));
    }
    return pelmo::encodeReport(2, columns, rows);
}

}  // namespace

std::string bankFinancingReport(const std::string& ACommand, uint64_t ASeed) {
    const std::vector<pelmo::Column> four(4, {"", pelmo::String});
    if (ACommand == "report name=Financing.FinancingProductFilterNodes") {
        std::vector<std::vector<std::string>> rows;
        for (const BankOfType& t : bankTypes()) {
            std::string names, codes;
            for (const auto& [name, code] : t.banks) {
                names += (names.empty() ? "" : ",") + std::string(name);
                codes += (codes.empty() ? "" : ",") + std::string(code);
            }
            rows.push_back({gbText(t.type), t.typeCode, gbText(names), codes});
        }
        return pelmo::encodeReport(2, four, rows);
    }
    if (ACommand == "report name=Financing.RegionNodes") {
        std::vector<std::vector<std::string>> rows;
        for (const Province& p : provinces()) {
            std::string names, codes;
            for (const auto& [name, code] : p.cities) {
                names += (names.empty() ? "" : ",") + std::string(name);
                codes += (codes.empty() ? "" : ",") + std::string(code);
            }
            rows.push_back({gbText(p.name), p.code, gbText(names), codes});
        }
        return pelmo::encodeReport(2, four, rows);
    }
    if (ACommand.rfind("report name=Financing.FinancingProductFilter2", 0) == 0)
        return products(ACommand, ASeed);
    return {};
}

}  // namespace testkit::standin
