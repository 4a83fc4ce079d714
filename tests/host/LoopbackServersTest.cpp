#include "LoopbackServers.h"

#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

bool ownerOnly(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) == 0;
}

// The roads' throwaway CA holds private keys and the deployment names credentials: whatever the
// process's umask, no other user may read them, and the umask is left as it was.
TEST(LoopbackServers, SecretsAreForTheOwnerAlone) {
    Sandbox box;
    const mode_t old = ::umask(022);
    const TestCaFiles ca = createPrivateTestCa(box.root() + "ca");
    for (const auto& entry : fs::recursive_directory_iterator(ca.dir))
        EXPECT_TRUE(ownerOnly(entry.path().string())) << entry.path();
    ASSERT_TRUE(fs::exists(ca.serverKey));

    const std::string file = box.root() + "deployment.json";
    Sandbox::writeFile(file, "old");
    fs::permissions(file, fs::perms::all);
    ASSERT_TRUE(writePrivateFile(file, "{\"a\":1}"));
    EXPECT_TRUE(ownerOnly(file));
    EXPECT_EQ(Sandbox::readFile(file), "{\"a\":1}");
    EXPECT_EQ(::umask(old), 022);
}

} // namespace
