#include "update_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "database/schema.h"
#include "demo/db_writer.h"
#include "demo/rtf_writer.h"
#include "engine/table.h"
#include "support/data_session.h"
#include "support/run.h"

namespace fs = std::filesystem;

namespace updatetest {

UpdateTest::UpdateTest() {
    demo::DemoData d;
    d.gazettes = {{1, "Sl. glasnik RS"}, {2, "Sl. list SRJ"}};
    d.areas = {{1, "Svi propisi"}, {2, "Porezi"}};
    d.types = {{0, "Sve"}, {1, "Zakone"}};
    d.ministries = {{1, "Ministarstvo finansija"}};
    auto reg = [](long long id, const char* title, const char* text) {
        demo::Regulation r;
        r.id = id;
        r.gazette = 1;
        r.year = "2005";
        r.issue = std::to_string(id);
        r.area = 2;
        r.type = 1;
        r.title = title;
        r.latin = demo::markupToRtf({{1, text}}, demo::Script::Latin, "test");
        return r;
    };
    d.regulations = {reg(1, "Zakon o radu", "Poslodavac isplacuje zaradu."),
                     reg(2, "Zakon o porezu", "Porez se placa.")};
    d.opinions.push_back({10, 1, {5, 3, 2006}, "Porez na dobit", "", "", {1}});
    demo::writeDatabase(d, dir_ / "Podatci");
    testsupport::openDataSession(session_, dir_.path());
    db().exec("INSERT INTO TB_Korisnicki (NAZIV_UG) VALUES ('Moj ugovor')");
    fs::create_directories(dir_ / "updates");
    fs::create_directories(dir_ / "update");
}

UpdateTest::~UpdateTest() = default;

engine::Database& UpdateTest::db() {
    return session_.database(database::kAlias);
}

std::vector<std::string> UpdateTest::rows(const std::string& table, const std::string& fields) {
    engine::Table t(session_, "check");
    t.setDatabaseName(database::kAlias);
    t.setTableName(table);
    t.setReadOnly(true);
    t.open();
    std::vector<std::string> names;
    for (size_t start = 0; start <= fields.size();) {
        size_t end = fields.find(',', start);
        end = end == std::string::npos ? fields.size() : end;
        names.push_back(fields.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> out;
    for (t.first(); !t.eof(); t.next()) {
        std::string line;
        for (const auto& n : names) {
            line += (line.empty() ? "" : "|") + t.fieldByName(n).asString();
        }
        out.push_back(line);
    }
    return out;
}

void UpdateTest::archive(const std::string& name, const std::vector<update::TableRows>& tables) {
    update::writeUpdateArchive(tables, dir_ / "updates" / name, format_);
}

std::string formatName(const ::testing::TestParamInfo<update::TableFormat>& info) {
    return info.param == update::TableFormat::Paradox ? "Paradox" : "Sqlite";
}

update::TableRows UpdateTest::table(const std::string& name, std::vector<Row> rows) {
    return {database::tableDef(name).name, database::tableDef(name).fields, std::move(rows)};
}

Row UpdateTest::regulation(long long id, const std::string& title, const std::string& text) {
    Row r(11);
    r[0] = id;
    r[1] = id;
    r[2] = 2LL;
    r[3] = 1LL;
    r[5] = title;
    r[6] = demo::markupToRtf({{1, text}}, demo::Script::Latin, "test");
    r[10] = std::to_string(id) + "/2009";
    return r;
}

ServedUpdateTest::ServedUpdateTest() {
    fs::create_directories(served_);
}

void ServedUpdateTest::serve(const std::string& name, const std::string& bytes) {
    std::ofstream(served_ / name, std::ios::binary) << bytes;
}

void ServedUpdateTest::serveArchive(const std::string& name,
                                    const std::vector<update::TableRows>& tables) {
    update::writeUpdateArchive(tables, served_ / name, format_);
}

void ServedUpdateTest::local(const std::string& name) {
    std::ofstream(program() / "updates" / name) << "old";
}

std::vector<std::string> ServedUpdateTest::log() const {
    std::ifstream in(program() / "log.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line[0] == '[') {
            line.erase(0, line.find(']') + 1);
        }
        lines.push_back(line);
    }
    return lines;
}

FtpServer::FtpServer(const fs::path& folder, const std::string& drop) {
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    const fs::path script = testsupport::sourceDir() / "tests/update/ftp_server.py";
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> args = {testsupport::kSystemPython, script.string(),
                                         folder.string()};
        if (!drop.empty()) {
            args.insert(args.end(), {"--drop", drop});
        }
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    close(out[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
    EXPECT_GT(port_, 0) << "the FTP server did not start";
}

FtpServer::~FtpServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string FtpServer::url() const {
    return "ftp://rokal:mendu372@127.0.0.1:" + std::to_string(port_) + "/";
}

}  // namespace updatetest
