// The game library in a real Java VM: small Java classes with the exact names declare the
// native methods, are compiled with javac, and a java process loads the library and calls each
// native once. Export names and argument lists are thus checked by the JVM itself.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a program with fixed arguments (no shell); its output goes to a file. The exit code, or
// -1 when it could not be started.
int run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
        const fs::path& output) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The extra variables replace inherited ones of the same name.
    std::vector<std::string> envText = extraEnv;
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        bool replaced = false;
        for (const auto& x : extraEnv)
            replaced = replaced || var.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced)
            envText.push_back(var);
    }
    std::vector<char*> env;
    for (auto& e : envText)
        env.push_back(e.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string jdkTool(const char* name) {
    for (const char* dir :
         {"/usr/lib/jvm/java-17-openjdk-amd64/bin", "/usr/lib/jvm/default-java/bin", "/usr/bin"}) {
        const fs::path p = fs::path(dir) / name;
        if (access(p.c_str(), X_OK) == 0)
            return p.string();
    }
    return {};
}

// An instrumented build must put the sanitizer runtime first in the java process too.
std::vector<std::string> sanitizerEnv() {
    void* init = dlsym(RTLD_DEFAULT, "__asan_init");
    Dl_info info{};
    if (!init || !dladdr(init, &info) || !info.dli_fname)
        return {};
    const std::string self = fs::canonical("/proc/self/exe").string();
    if (fs::canonical(info.dli_fname).string() == self)
        return {}; // linked statically: nothing to preload
    return {std::string("LD_PRELOAD=") + info.dli_fname,
            "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0"};
}

} // namespace

TEST(RealJvm, LoadsTheLibraryAndRunsEveryNativeCallback) {
    const std::string java = jdkTool("java");
    const std::string javac = jdkTool("javac");
    if (java.empty() || javac.empty())
        GTEST_SKIP() << "no JDK on this machine";

    const fs::path sources = fs::path(ORV_SOURCE_DIR) / "tests/platform/jvm";
    const fs::path work = fs::path(ORV_BINARY_DIR) / "jvm-smoke";
    fs::remove_all(work);
    fs::create_directories(work / "classes");

    std::vector<std::string> compile = {javac, "-nowarn", "-d", (work / "classes").string()};
    for (const auto& entry : fs::recursive_directory_iterator(sources))
        if (entry.path().extension() == ".java")
            compile.push_back(entry.path().string());
    ASSERT_EQ(run(compile, {}, work / "javac.log"), 0) << readAll(work / "javac.log");

    const fs::path library = fs::path(ORV_BINARY_DIR) / "Classes/libgame.so";
    ASSERT_TRUE(fs::exists(library));
    const std::vector<std::string> launch = {
        java, "-Xcheck:jni", "-Xint", "-cp", (work / "classes").string(), "smoke.Main", library.string()};
    const int rc = run(launch, sanitizerEnv(), work / "java.log");
    const std::string log = readAll(work / "java.log");
    EXPECT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("SMOKE OK 65"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING in native method"), std::string::npos) << log;
}
