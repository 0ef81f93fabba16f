/*
 * Gives a test its own directory below the system's temporary path, emptied on construction and
 * deleted on destruction.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/startup/StartUpLoading.h"
#include "platform/KeyValueSettings.h"

namespace zb::test {

TempFolder::TempFolder()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes that run at the same time apart.
    _path = std::filesystem::temp_directory_path() / "zorbenna-tests" /
            (std::string(test ? test->name() : "outside") + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder()
{
    // The error_code overload reports a failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

const TempFolder& TempFolder::StoryTold() const
{
    KeyValueSettings settings(_path / "settings.json");
    settings.SetInt(StartUpLoading::FIRST_TIME_SHOW_KEY, 0);
    settings.Save();
    return *this;
}

} // namespace zb::test
