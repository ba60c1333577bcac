#pragma once

// LinuxCNC's G-code interpreter, unpacked by scripts/setup into the build's
// peers folder: the judge of every machine program we write.
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline std::string Rs274Root()
{
    return std::string(TF_PEERS_DIR) + "/linuxcnc";
}

inline bool Rs274Present()
{
    return std::filesystem::exists(Rs274Root() + "/usr/bin/rs274");
}

// In a test's SetUp: CI must have the peer, a developer's machine may skip.
#define TF_REQUIRE_RS274()                                                                                   \
    do {                                                                                                     \
        if (!Rs274Present()) {                                                                               \
            if (std::getenv("CI"))                                                                           \
                FAIL() << "rs274 missing: scripts/setup unpacks it into " << Rs274Root();                    \
            GTEST_SKIP() << "rs274 missing: scripts/setup unpacks it into " << Rs274Root();                  \
        }                                                                                                    \
    } while (false)

// Starts rs274 with its own libraries; the arguments follow the program name.
// rs274 maps the tool table it loads from a file in the home folder: a run
// given a home of its own shares it with no other.
inline void StartRs274(QProcess& process, const QStringList& arguments, const std::string& home = {})
{
    const std::string root = Rs274Root();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH",
               QString::fromStdString(root + "/usr/lib:" + root + "/usr/lib/x86_64-linux-gnu"));
    if (!home.empty())
        env.insert("HOME", QString::fromStdString(home));
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(root + "/usr/bin/rs274"), arguments);
}

// rs274 keeps the tool table it loads in one mapping in the home folder,
// shared by every run on the machine, so runs in parallel test processes
// read each other's tools: each run takes its turn under this lock.
class Rs274Turn
{
public:
    Rs274Turn() : m_lock(QDir::temp().filePath(QStringLiteral("tf_rs274.lock"))) { m_lock.lock(); }

private:
    QLockFile m_lock;
};

// What one run of rs274 on a program gave: its exit code, what it said on
// standard error and the canonical calls it printed.
struct Rs274Output {
    int exitCode = -1;
    std::string errors;
    std::string canon;
};

// The parameters of a machine that stands at (x, y, z) of the program's
// coordinates (millimetres) when the program starts, with its zero (G53)
// and both reference places (G28, G30) there too: rs274's parameter file,
// whose lengths are inches whatever the program's unit.
inline std::string Rs274MachineAt(double x, double y, double z)
{
    std::ostringstream text;
    text.precision(17);
    for (int number : {5161, 5162, 5163, 5181, 5182, 5183})
        text << number << "\t0\n";
    // G54, offset so that the machine's zero is the place.
    text << "5220\t1\n5221\t" << -x / 25.4 << "\n5222\t" << -y / 25.4 << "\n5223\t" << -z / 25.4 << "\n";
    return text.str();
}

// Runs rs274 on the program file with a table of tools (number ->
// diameter in mm; thirty 3 mm tools when none are given) and a parameter
// file (empty unless given), both written into the folder with the output.
inline Rs274Output RunRs274(const std::string& program, const std::string& folder,
                            const std::string& parameters = {}, const std::map<int, double>& toolTable = {})
{
    const std::string tools = folder + "/tool.tbl", vars = folder + "/machine.var",
                      out = folder + "/canon.txt";
    {
        std::ofstream table(tools);
        table.precision(17);
        if (toolTable.empty())
            for (int t = 1; t <= 30; ++t)
                table << "T" << t << " P" << t << " D3.0\n";
        // The table's diameters are in inches.
        for (const auto& [number, diameter] : toolTable)
            table << "T" << number << " P" << number << " D" << diameter / 25.4 << "\n";
        std::ofstream(vars) << parameters;
    }
    std::filesystem::remove(out);
    Rs274Output result;
    Rs274Turn turn;
    QProcess rs274;
    StartRs274(rs274, {"-t", QString::fromStdString(tools), "-v", QString::fromStdString(vars), "-g",
                       QString::fromStdString(program), QString::fromStdString(out)});
    if (!rs274.waitForFinished(120000))
        return result;
    result.exitCode = rs274.exitCode();
    result.errors = rs274.readAllStandardError().trimmed().toStdString();
    std::ifstream canon(out, std::ios::binary);
    std::ostringstream text;
    text << canon.rdbuf();
    result.canon = text.str();
    return result;
}

// One program for RunRs274Batch: its file, and a folder of its own for the
// parameters, the output and the tool table's mapping.
struct Rs274Job {
    std::string program, folder, parameters;
};

// Runs rs274 on each job, several at once, each in a home of its own, all
// with one table of tools (number -> diameter in mm) written into tableFolder.
inline std::vector<Rs274Output> RunRs274Batch(const std::vector<Rs274Job>& jobs,
                                              const std::map<int, double>& toolTable,
                                              const std::string& tableFolder, int parallel)
{
    const std::string tools = tableFolder + "/tool.tbl";
    {
        std::ofstream table(tools);
        table.precision(17);
        for (const auto& [number, diameter] : toolTable)
            table << "T" << number << " P" << number << " D" << diameter / 25.4 << "\n";
    }
    std::vector<Rs274Output> results(jobs.size());
    for (size_t first = 0; first < jobs.size(); first += size_t(parallel)) {
        const size_t last = std::min(jobs.size(), first + size_t(parallel));
        std::vector<std::unique_ptr<QProcess>> runs;
        for (size_t k = first; k < last; ++k) {
            const Rs274Job& job = jobs[k];
            std::ofstream(job.folder + "/machine.var") << job.parameters;
            std::filesystem::remove(job.folder + "/canon.txt");
            runs.push_back(std::make_unique<QProcess>());
            StartRs274(*runs.back(),
                       {"-t", QString::fromStdString(tools), "-v",
                        QString::fromStdString(job.folder + "/machine.var"), "-g",
                        QString::fromStdString(job.program),
                        QString::fromStdString(job.folder + "/canon.txt")},
                       job.folder);
        }
        for (size_t k = first; k < last; ++k) {
            QProcess& run = *runs[k - first];
            if (!run.waitForFinished(120000))
                continue;
            Rs274Output& out = results[k];
            out.exitCode = run.exitCode();
            out.errors = run.readAllStandardError().trimmed().toStdString();
            std::ifstream canon(jobs[k].folder + "/canon.txt", std::ios::binary);
            std::ostringstream text;
            text << canon.rdbuf();
            out.canon = text.str();
        }
    }
    return results;
}
