/*
 * Turns one row of table 21 into a skill record. getInfo fetches the whole row as column-to-text
 * pairs through kvSqlite3Mgr, copies the texts and passes the numeric columns through
 * strictInteger, which gives 0 rather than a partly read number.
 */
#include "data/kvStaticActiveSkillDB.h"

#include "data/kvSqlite3Mgr.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// The whole text must be a decimal integer (optionally signed) within range; anything else is 0.
int strictInteger(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    if (it == row.end() || it->second.empty()) {
        return 0;
    }
    const std::string& text = it->second;
    size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) {
        return 0;
    }
    // strtoll alone would accept "12a" and " 12" as 12; this loop makes both 0.
    for (size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') {
            return 0;
        }
    }
    // strtoll sets errno on overflow but does not clear it on success. "3000000000" fits a long
    // long and is caught by the INT_MAX test.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

} // namespace

kvStaticActiveSkillDB* kvStaticActiveSkillDB::Instance() {
    static kvStaticActiveSkillDB instance;
    return &instance;
}

bool kvStaticActiveSkillDB::getInfo(int skillIdx, STATIC_ACTIVESKILLINFO& info) {
    std::map<std::string, std::string> row;
    if (!kvSqlite3Mgr::sharedInstance()->getRowTableDataByIndex(21, skillIdx, row)) {
        return false;
    }
    // operator[] yields an empty text when the row lacks the column.
    info.name = row["Name"];
    info.desc = row["SkillDesc"];
    info.firstCoolTime = strictInteger(row, "FSkillCoolTime");
    info.coolTime = strictInteger(row, "SkillCoolTime");
    info.maxSkillLevel = strictInteger(row, "MaxSkillLv");
    return true;
}
