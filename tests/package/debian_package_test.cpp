// The Debian package CPack builds: its control fields name Debian's packages, it holds
// what `cmake --install` installs, and lintian finds no error in it.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "tests/harness/fixtures.h"

namespace {

using pelix::test::runCommand;

std::set<std::string> lines(const std::string &text)
{
    std::set<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            result.insert(line);
    return result;
}

class DebianPackage : public testing::Test {
protected:
    void SetUp() override
    {
        int status = -1;
        std::string output = runCommand("cd '" + dir.path() + "' && cpack -G DEB --config '" +
                                            pelix::test::buildDir() + "/CPackConfig.cmake' -B '" + dir.path() +
                                            "' 2>&1",
                                        &status);
        ASSERT_EQ(status, 0) << output;
        package = dir.path() + "/pelix_" PELIX_PACKAGE_VERSION "_amd64.deb";
        ASSERT_EQ(runCommand("test -f '" + package + "' && echo yes"), "yes\n") << output;
    }

    std::string field(const std::string &name)
    {
        return runCommand("dpkg-deb --field '" + package + "' " + name);
    }

    pelix::test::TempDir dir;
    std::string package;
};

TEST_F(DebianPackage, ControlFieldsNameDebiansPackages)
{
    int status = -1;
    std::string info = runCommand("dpkg-deb --info '" + package + "'", &status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_EQ(field("Package"), "pelix\n");
    EXPECT_EQ(field("Version"), PELIX_PACKAGE_VERSION "\n");
    EXPECT_EQ(field("Architecture"), "amd64\n");
    EXPECT_NE(field("Description"), "\n");

    // Package names only, versions dropped.
    std::set<std::string> depends =
        lines(runCommand("dpkg-deb --field '" + package + "' Depends | tr ',' '\\n' | sed 's/(.*//; s/ //g'"));
    for (const char *name : {"gdb", "libncursesw6", "libpcre2-8-0", "zlib1g", "libbz2-1.0", "libc6"})
        EXPECT_TRUE(depends.count(name)) << name << " missing from: " << field("Depends");
}

TEST_F(DebianPackage, HoldsWhatCmakeInstallInstallsOwnedByRoot)
{
    int status = -1;
    std::string root = dir.path() + "/installed";
    std::string output = runCommand("cmake --install '" + pelix::test::buildDir() + "' --prefix '" + root +
                                        "/usr' 2>&1",
                                    &status);
    ASSERT_EQ(status, 0) << output;
    std::set<std::string> installed = lines(runCommand("cd '" + root + "' && find . -type f | sort"));

    std::string contents = runCommand("dpkg-deb --contents '" + package + "'", &status);
    ASSERT_EQ(status, 0);
    std::set<std::string> packaged = lines(runCommand("dpkg-deb --contents '" + package +
                                                      "' | awk '$1 ~ /^-/ { print $6 }'"));
    EXPECT_EQ(packaged, installed) << contents;
    EXPECT_TRUE(packaged.count("./usr/bin/pelix")) << contents;
    EXPECT_TRUE(packaged.count("./usr/share/kelvo/syntaxhl.shl")) << contents;
    EXPECT_TRUE(packaged.count("./usr/share/man/man1/pelix.1.gz")) << contents;
    EXPECT_EQ(runCommand("dpkg-deb --contents '" + package + "' | awk '$2 != \"root/root\"'"), "") << contents;
}

TEST_F(DebianPackage, LintianFindsNoError)
{
    if (runCommand("command -v lintian").empty())
        GTEST_SKIP() << "lintian is not installed";
    int status = -1;
    std::string report = runCommand("lintian --fail-on error '" + package + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << report;
    std::cout << report;
}

} // namespace
