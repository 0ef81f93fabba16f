#include "datastore/DeviceID.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "datastore/DeviceInfo.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkFixture.h"
#include "platform/net/Socket.h"

namespace zb {
namespace {

class DeviceIDTest : public testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zb-device-" + std::to_string(::getpid()));
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        DeviceID::Configure({});
    }
};

TEST_F(DeviceIDTest, MadeOnceAndKeptAcrossRuns)
{
    DeviceID::Configure(folder);
    const std::string id = DeviceID::Get();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    std::ifstream in(folder / "device_id");
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, id);
    Random::Seed(12345); // a later run draws other numbers, yet finds its id
    DeviceID::Configure(folder);
    EXPECT_EQ(DeviceID::Get(), id);
}

TEST_F(DeviceIDTest, FailureGivesMissingForTheRun)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    DeviceID::Configure(folder / "blocker");
    EXPECT_EQ(DeviceID::Get(), "missing");
    EXPECT_EQ(DeviceID::Get(), "missing");
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// An id file in any state keeps the player's account where its id can still be read, and is set
/// aside with a line that names it where it cannot; a new id is then written and kept.
TEST_F(DeviceIDTest, AKeptIdIsReadTolerantlyAndADamagedOneIsSetAsideBeforeANewOne)
{
    const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const std::string upper = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    struct Case {
        const char* name;
        std::string content; ///< written as the file; "/" makes a folder in its place
        bool kept;           ///< the id above is read back
    };
    const Case cases[] = {
        {"as written", id + "\n", true},
        {"CRLF", id + "\r\n", true},
        {"upper case", upper, true},
        {"white space around", "  \t" + id + " \n\n", true},
        {"empty", "", false},
        {"cut short", id.substr(0, 20), false},
        {"another text", "not an id at all, but 36 characters", false},
        {"a folder", "/", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (c.content == "/")
            std::filesystem::create_directories(folder / "device_id" / "inner");
        else
            std::ofstream(folder / "device_id", std::ios::binary) << c.content;
        test::LogCapture log;
        DeviceID::Configure(folder);
        const std::string got = DeviceID::Get();
        if (c.kept) {
            EXPECT_EQ(got, id) << c.name;
            EXPECT_FALSE(std::filesystem::exists(folder / "device_id.damaged")) << c.name;
            continue;
        }
        EXPECT_NE(got, "missing") << c.name;
        EXPECT_EQ(got.size(), 36u) << c.name;
        EXPECT_EQ(FileText(folder / "device_id"), got + "\n") << c.name;
        ASSERT_TRUE(std::filesystem::exists(folder / "device_id.damaged")) << c.name;
        if (c.content != "/")
            EXPECT_EQ(FileText(folder / "device_id.damaged"), c.content) << c.name;
        EXPECT_TRUE(log.Contains((folder / "device_id").string() + " ")) << c.name << "\n" << log.Text();
        DeviceID::Configure(folder); // the new id is the next run's
        EXPECT_EQ(DeviceID::Get(), got) << c.name;
    }
}

TEST(DeviceID, OsNameAndVersion)
{
    struct Case {
        const char* description;
        const char* name;
        const char* version;
    };
    const Case cases[] = {
        {"Android OS 8.1.0 / API-27", "android", "8.1"},
        {"android os 10.0.0", "android", "10.0"},
        {"android 9", "android", "unknown"},
        {"iPhone OS 12.4", "ios", "12.4"},
        {"FireOS 5.", "fireos", "unknown"},
        {".5 android ios", "android", "unknown"},
        {"beta.1", "others", ".1"},
        {"Linux 6.1.0-18-amd64", "others", "6.1"},
        {"v7.x", "others", "7."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceID::OsNameOf(c.description), c.name) << c.description;
        EXPECT_EQ(DeviceID::OsVersionOf(c.description), c.version) << c.description;
    }
    EXPECT_EQ(DeviceID::PrimaryStoreAccount(), "none");
}

using DeviceInfoTest = test::FrameworkTest;

TEST_F(DeviceInfoTest, ShowsModelSystemAndFamilyAndLogsTheNameToo)
{
    auto info = SceneObject::Create("DeviceInfo")->AddComponent<DeviceInfo>();
    info->_deviceInfo = SceneObject::Create("Summary")->AddComponent<Text>();
    Step();
    const std::string shown = info->_deviceInfo->GetText();
    EXPECT_EQ(shown, net::DeviceModel() + "||" + DeviceID::OsDescription() + "||Linux");
    EXPECT_EQ(shown.find(net::DeviceName()), std::string::npos) << "the name is only logged";
    EXPECT_TRUE(log.Contains(net::DeviceName()));
}

} // namespace
} // namespace zb
