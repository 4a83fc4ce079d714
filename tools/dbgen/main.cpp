// Builds a SQLite database from SQL text files: dbgen OUTPUT FILE.sql...
// The database is written next to OUTPUT and renamed over it only when every file ran cleanly.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Reads in binary mode so the SQL reaches SQLite byte for byte. An empty file counts as success:
// only the output stream's fail bit gets set, and the empty text then runs as no statements.
bool readText(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: dbgen OUTPUT FILE.sql...\n";
        return 2;
    }
    const std::string output = argv[1];
    const std::string temp = output + ".tmp";
    // A temp file left by an interrupted run would be opened with its old tables still in it, and
    // the scripts would run on top of them.
    std::remove(temp.c_str());

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        std::cerr << "dbgen: cannot create " << temp << "\n";
        sqlite3_close(db);
        return 1;
    }
    // One transaction spans all the input files, so a script with its own BEGIN fails.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 2; ok && i < argc; ++i) {
        std::string sql;
        if (!readText(argv[i], sql)) {
            std::cerr << "dbgen: cannot read " << argv[i] << "\n";
            ok = false;
            break;
        }
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::cerr << "dbgen: " << argv[i] << ": " << (err ? err : "error") << "\n";
            sqlite3_free(err);
            ok = false;
        }
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The close stands first in the expression so that it runs even after a failure, and the
    // handle is released before the file is renamed or removed.
    ok = (sqlite3_close(db) == SQLITE_OK) && ok;
    if (!ok || std::rename(temp.c_str(), output.c_str()) != 0) {
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
