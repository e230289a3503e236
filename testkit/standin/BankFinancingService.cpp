/*
 * Answers report commands from two fixed tables, the banks by type and the cities by province, and
 * from a product list generated anew for each query out of the seed. The entry function picks the
 * report by the command text; the product queries then read their filters from the same text and
 * pass over products that don't match. Only the tables outlive a call, yet a product keeps its
 * code and name from one report to the next as long as the seed is the same. Texts are held and
 * compared in UTF-8 and turned into code page 936 as they enter a row.
 */
#include "testkit/standin/BankFinancingService.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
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

// The order matters beyond the report: products take their banks in turn from these lists laid end
// to end, so a bank added or moved here changes which bank a product belongs to.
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

// Products draw their province by index from the first five, so the order counts here too; the
// sixth is listed as a region but given to no product.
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
    // The blank in front keeps a name from matching the tail of a longer one. A missing parameter
    // and an empty one both give an empty text.
    const std::size_t p = ACommand.find(" " + AName + "=");
    if (p == std::string::npos)
        return {};
    const std::size_t start = p + AName.size() + 2;
    // A value in square brackets may hold blanks: keyword=[a b] gives a b. Without the closing
    // bracket the rest of the command is taken.
    if (start < ACommand.size() && ACommand[start] == '[') {
        const std::size_t end = ACommand.find(']', start);
        return ACommand.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    const std::size_t end = ACommand.find(' ', start);
    return ACommand.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string twoDecimals(double AValue) { return testkit::fixedC(AValue, 2); }

// The texts are UTF-8. The start and end are those of the sale, not of the term, which is in days
// and, as text, in term.
struct BankProduct {
    std::string code, bank, bankCode, name, currency, kind, asset, province, term, start, end;
    int currencyIndex = 0;  // 1 人民币 ... 5 欧元
    int state = 0;          // 1 在售 ... 5 已到期
    int days = 0;
    double low = 0, high = 0;
    bool institutional = false;
};

// Every product, each drawn from a generator of its own.
std::vector<BankProduct> bankProducts(uint64_t ASeed) {
    // These lists are drawn from by index, so their lengths and the ranges of the draws below have
    // to change together.
    const char* const currencies[] = {"人民币", "美元", "港币", "澳元", "欧元"};
    const char* const kinds[] = {"保本固定型", "保本浮动型", "非保本型"};
    const char* const assets[] = {"债券", "利率", "票据", "信贷资产", "汇率", "股票"};
    const char* const names[] = {"稳健", "安心", "月月盈", "天天利", "步步高", "聚财"};
    std::vector<std::pair<const char*, const char*>> banks;
    for (const BankOfType& t : bankTypes())
        banks.insert(banks.end(), t.banks.begin(), t.banks.end());
    std::vector<BankProduct> out;
    for (int i = 0; i < kProducts; ++i) {
        // Seeded from the index, so a product's draws don't depend on the products before it.
        // Within one product the order of the draws does count: a draw put in the middle changes
        // those after it.
        Rng rng(mix(ASeed, "bank-product" + std::to_string(i)));
        // For i = 13 the twelve banks give index 1, 农业银行, with code LC000014, sale month 11, state
        // 4 and institutional false. Twelve is a multiple of three, so the products of one bank
        // share their sale month and their institutional flag.
        const auto& bank = banks[static_cast<std::size_t>(i) % banks.size()];
        BankProduct p;
        char code[16];
        std::snprintf(code, sizeof code, "LC%06d", i + 1);
        p.code = code;
        p.bank = bank.first;
        p.bankCode = bank.second;
        p.name = std::string(bank.first) + names[rng.between(0, 5)] + "理财" + std::to_string(i + 1) + "号";
        p.province = provinces()[static_cast<std::size_t>(rng.between(0, 4))].name;
        p.days = static_cast<int>(rng.between(7, 720));
        p.low = static_cast<double>(rng.between(200, 450)) / 100.0;
        // Built on the low rate, so the high one is never below it.
        p.high = p.low + static_cast<double>(rng.between(0, 150)) / 100.0;
        p.currencyIndex = static_cast<int>(rng.between(0, 4)) + 1;
        p.currency = currencies[p.currencyIndex - 1];
        p.kind = kinds[rng.between(0, 2)];
        p.asset = assets[rng.between(0, 5)];
        p.start = "2026" + std::to_string(10 + i % 3) + "01";
        p.end = "2026" + std::to_string(10 + i % 3) + "15";
        p.term = std::to_string(p.days) + "天";
        p.state = i % 5 + 1;
        p.institutional = i % 3 == 0;
        out.push_back(std::move(p));
    }
    return out;
}

std::string products(const std::string& ACommand, uint64_t ASeed) {
    // Commas on both sides make a bank code match as a whole. Without the parameter the list is
    // just two commas, which means all banks.
    const std::string issuers = "," + parameter(ACommand, "issuerID") + ",";
    const std::string keyword = parameter(ACommand, "keyword");
    // The columns carry no names, so a cell is known by its position alone and a row has to keep
    // its 48 places; those not set below go out empty.
    std::vector<pelmo::Column> columns(48, {"", pelmo::String});
    std::vector<std::vector<std::string>> rows;
    for (const BankProduct& p : bankProducts(ASeed)) {
        if (issuers != ",," && issuers.find("," + p.bankCode + ",") == std::string::npos)
            continue;
        if (!keyword.empty() && p.name.find(keyword) == std::string::npos)
            continue;
        std::vector<std::string> row(48);
        row[0] = p.code;
        row[1] = gbText(p.bank);
        row[2] = p.bankCode;
        row[3] = gbText(p.name);
        row[4] = gbText(p.currency);
        row[5] = gbText(p.kind);
        row[6] = gbText(p.asset);
        row[7] = gbText("其他");
        row[10] = gbText(p.bank);
        row[11] = twoDecimals(p.high);
        row[12] = twoDecimals(p.low);
        row[19] = p.start;
        row[20] = p.end;
        row[23] = gbText(p.term);
        row[24] = "100";
        row[25] = std::to_string(p.days);
        row[28] = gbText(p.province);
        row[29] = gbText("5万元");
        row[34] = gbText(p.institutional ? "机构" : "个人");
        rows.push_back(std::move(row));
    }
    return pelmo::encodeReport(2, columns, rows);
}

// Whether a comma list of numbers ("0" or empty: any) holds the value.
bool listHolds(const std::string& AList, int AValue) {
    // Entries are compared as whole texts, so the list 12 does not hold 1. A 0 among other numbers
    // also means any.
    if (AList.empty() || AList == "0")
        return true;
    for (const std::string& v : platform::text::splitText(AList, ','))
        if (v == std::to_string(AValue) || v == "0")
            return true;
    return false;
}

// The fund comparison's bank products: the issuers, and the products of
// the issuers (names), states, currencies and keyword asked, 200 at most.
std::string fundComparisonProducts(const std::string& ACommand, uint64_t ASeed) {
    const std::string issuers = "," + parameter(ACommand, "issuer") + ",";
    const std::string states = parameter(ACommand, "productState");
    const std::string currencies = parameter(ACommand, "currencyType");
    const std::string keyword = parameter(ACommand, "productKey");
    std::vector<std::vector<std::string>> rows;
    for (const BankProduct& p : bankProducts(ASeed)) {
        if (issuers != ",," && issuers.find("," + p.bank + ",") == std::string::npos)
            continue;
        if (!listHolds(states, p.state) || !listHolds(currencies, p.currencyIndex))
            continue;
        if (!keyword.empty() && p.name.find(keyword) == std::string::npos)
            continue;
        rows.push_back({p.code, gbText(p.name), p.start, p.end, gbText(p.term)});
        // Checked after the row is added, so the answer stops at 200 rows, the matches with the
        // lowest codes.
        if (rows.size() == 200)
            break;
    }
    return pelmo::encodeTextReport({"PRODUCTCODE", "PRODUCTNAME", "SALESTART", "SALEEND", "TERM"}, rows);
}

}  // namespace

// Searches the generated list, so the seed has to be the one the report was made with. The name
// comes back in UTF-8, unlike in the reports.
std::string bankProductName(const std::string& ACode, uint64_t ASeed) {
    for (const BankProduct& p : bankProducts(ASeed))
        if (p.code == ACode)
            return p.name;
    return {};
}

std::string bankFinancingReport(const std::string& ACommand, uint64_t ASeed) {
    const std::vector<pelmo::Column> four(4, {"", pelmo::String});
    if (ACommand == "report name=Financing.FinancingProductFilterNodes") {
        std::vector<std::vector<std::string>> rows;
        for (const BankOfType& t : bankTypes()) {
            std::string names, codes;
            for (const auto& [name, code] : t.banks) {
                // Names and codes are joined in step, so the n-th name belongs to the n-th code.
                names += names.empty() ? "" : ",";
                names += name;
                codes += codes.empty() ? "" : ",";
                codes += code;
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
    if (ACommand == "report name=Fund.FundComparison.BankFinancingProductsIssuer") {
        std::vector<std::vector<std::string>> rows;
        for (const BankOfType& t : bankTypes())
            for (const auto& [name, code] : t.banks)
                rows.push_back({code, gbText(name)});
        return pelmo::encodeTextReport({"ISSUERID", "ISSUERNAME"}, rows);
    }
    // The blank at the end of the prefix keeps the issuer command, which begins with the same
    // words, from being taken for a product query.
    if (ACommand.rfind("report name=Fund.FundComparison.BankFinancingProducts ", 0) == 0)
        return fundComparisonProducts(ACommand, ASeed);
    return {};
}

}  // namespace testkit::standin
