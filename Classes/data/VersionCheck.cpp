/*
 * Splits dotted version texts into integers and compares them field by field as numbers, so 10
 * ranks above 9. VersionFields does the splitting for both comparisons and drops unreadable
 * pieces, while VersionTextReadable reports such pieces instead.
 */
#include "data/VersionCheck.h"

#include <boost/lexical_cast.hpp>
#include <boost/tokenizer.hpp>

std::vector<int> VersionFields(const std::string& text) {
    std::vector<int> fields;
    const boost::char_separator<char> dots(".");
    const boost::tokenizer<boost::char_separator<char>> pieces(text, dots);
    for (const auto& piece : pieces) {
        try {
            fields.push_back(boost::lexical_cast<int>(piece));
        } catch (const boost::bad_lexical_cast&) {
            // A piece that is not a number adds no field.
        }
    }
    return fields;
}

bool VersionTextReadable(const std::string& text) {
    const boost::char_separator<char> dots(".");
    const boost::tokenizer<boost::char_separator<char>> pieces(text, dots);
    for (const auto& piece : pieces) {
        try {
            boost::lexical_cast<int>(piece);
        } catch (const boost::bad_lexical_cast&) {
            return false;
        }
    }
    // An empty text has no pieces and so counts as readable.
    return true;
}

bool VersionCheck(std::string local, std::string remote) {
    const std::vector<int> l = VersionFields(local);
    const std::vector<int> r = VersionFields(remote);
    // The field count decides before any value does: local "3.0" is older than remote "2.9.1".
    if (l.size() != r.size()) {
        return l.size() < r.size();
    }
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i] != r[i]) {
            return l[i] < r[i];
        }
    }
    // Equal versions are not older.
    return false;
}

bool UpdateVersionCheck(std::string installed, std::string demanded) {
    const std::vector<int> i = VersionFields(installed);
    const std::vector<int> d = VersionFields(demanded);
    // Missing fields read as 0.
    const int mine = i.size() > 1 ? i[1] : 0;
    // Only the second field counts: installed "1.4.9" against demanded "1.5.0" compares 4 with 5
    // and asks for an update.
    const int wanted = d.size() > 1 ? d[1] : 0;
    return mine < wanted;
}
