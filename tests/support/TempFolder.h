#pragma once
/// A folder of its own for one test, removed when it goes out of scope: declare it before the game
/// driver that plays in it, so that the driver has finished writing when it goes.
#include <filesystem>
#include <string>

namespace zb::test {

class TempFolder {
public:
    /// A fresh, empty folder named after the running test.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    /// Writes settings in which the first-run story was already told.
    const TempFolder& StoryTold() const;

private:
    std::filesystem::path _path;
};

} // namespace zb::test
