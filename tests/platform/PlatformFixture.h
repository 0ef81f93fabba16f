/*
 * Gives a test its own temporary directory; a fixture that overrides SetUp or TearDown has to call
 * the ones here as well.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace zb {

/// A fresh folder for one test, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // real name is known only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "zb-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path _folder;
};

} // namespace zb
