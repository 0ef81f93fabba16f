#include "localnet/NetworkData.h"

#include <gtest/gtest.h>

#include <random>

#include "framework/FrameworkFixture.h"
#include "localnet/Broadcaster.h"
#include "localnet/DebugNetwork.h"
#include "localnet/FrameBytes.h"
#include "localnet/JsonSerializer.h"
#include "localnet/LinkValues.h"
#include "localnet/StreamFrameReader.h"

namespace zb {
namespace {

using test::FrameBytes;

std::shared_ptr<NetworkData> ParseAll(const Bytes& bytes, int* end = nullptr)
{
    auto frame = std::make_shared<NetworkData>();
    const int pos = frame->ReceiveData(bytes, 0);
    if (end)
        *end = pos;
    return frame;
}

TEST(NetworkData, WritesTheDocumentedLayout)
{
    NetworkData frame("echo", "json", Value());
    const Bytes payload{1, 2, 3};
    const auto bytes = frame.GetBytes("bytes", &payload);
    ASSERT_TRUE(bytes);
    const Bytes expected{'K', 'W', 'B', 'N', 0,   0,   0, 3, 0,   4,   'j', 's', 'o', 'n', 0,
                         5,   'b', 'y', 't', 'e', 's', 0, 4, 'e', 'c', 'h', 'o', 1,   2,   3};
    EXPECT_EQ(*bytes, expected);

    int end = 0;
    const auto read = ParseAll(*bytes, &end);
    EXPECT_TRUE(read->IsDone());
    EXPECT_EQ(end, 30);
    EXPECT_EQ(read->SerializerType(), "json");
    EXPECT_EQ(read->SerializerData(), "bytes");
    EXPECT_EQ(read->Topic(), "echo");
    EXPECT_EQ(*read->Buffer(), payload);
}

TEST(NetworkData, WithoutPayloadEndsAfterTheTopicAndUnicodeTopicsKeepTheirLength)
{
    NetworkData frame("läuft 走", "json", Value());
    const auto bytes = frame.GetBytes("null", nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 14u + 4 + 4 + std::string("läuft 走").size());
    const auto read = ParseAll(*bytes);
    EXPECT_TRUE(read->IsDone());
    EXPECT_EQ(read->Buffer(), nullptr);
    EXPECT_EQ(read->Topic(), "läuft 走");
}

TEST(NetworkData, RefusesWhatCannotBeAFrame)
{
    test::LogCapture log;
    struct Case {
        Bytes bytes; // a datagram of no bytes still arrives in a buffer
        bool failed;
        const char* log;
    } cases[] = {
        {{0}, true, "buffer out of bound"},
        {{'K', 'W', 'B'}, true, "Pakcet is too small to get the signature"},
        {{'K', 'W', 'B', 'X', 0, 0, 0, 0}, true, "Invalid Signature"},
        {FrameBytes("json", "obj", "t", ""), false, ""},
    };
    for (const auto& c : cases) {
        NetworkData frame;
        frame.ReceiveData(c.bytes.data(), 0, c.bytes == Bytes{0} ? 0 : int(c.bytes.size()));
        EXPECT_EQ(frame.IsFailed(), c.failed) << c.log;
        EXPECT_TRUE(log.Contains(c.log)) << c.log;
    }
    NetworkData none;
    none.ReceiveData(nullptr, 0, 0);
    EXPECT_TRUE(none.IsFailed());
    EXPECT_TRUE(log.Contains("bytes cannot be null"));
}

TEST(NetworkData, PayloadSizeLimitAndNegativeSizes)
{
    test::LogCapture log;
    for (int64_t size : {int64_t(0x800000), int64_t(0x800001), int64_t(-5)}) {
        Bytes bytes{'K', 'W', 'B', 'N'};
        test::PutInt32(bytes, size);
        for (const char* text : {"json", "obj", "t"})
            test::PutText(bytes, text);
        const auto frame = ParseAll(bytes);
        EXPECT_EQ(frame->IsFailed(), size == 0x800001) << size;
        if (size == -5) {
            EXPECT_TRUE(frame->IsDone());
            EXPECT_EQ(frame->Buffer(), nullptr);
        }
        if (size == 0x800000)
            EXPECT_EQ(frame->Buffer()->size(), 0x800000u);
    }
    EXPECT_TRUE(log.Contains("Packet Too big...: 8388609 max: 8388608"));
}

TEST(NetworkData, HeaderStringLimits)
{
    const std::string ok(1024, 'a'), tooLong(1025, 'a');
    EXPECT_TRUE(ParseAll(FrameBytes("json", "obj", ok, ""))->IsDone());
    const auto stuck = ParseAll(FrameBytes("json", "obj", tooLong, ""));
    EXPECT_FALSE(stuck->IsDone());
    EXPECT_FALSE(stuck->IsFailed());
    EXPECT_TRUE(stuck->IsStuck());

    // A negative length reads as an empty text and consumes only its length field.
    Bytes bytes{'K', 'W', 'B', 'N', 0, 0, 0, 0, 0xFF, 0xFE};
    test::PutText(bytes, "obj");
    test::PutText(bytes, "t");
    const auto negative = ParseAll(bytes);
    EXPECT_TRUE(negative->IsDone());
    EXPECT_EQ(negative->SerializerType(), "");
    EXPECT_EQ(negative->SerializerData(), "obj");

    NetworkData fits(std::string(32766, 't'), "json", Value());
    EXPECT_TRUE(fits.GetBytes("null", nullptr));
    NetworkData over(std::string(32767, 't'), "json", Value());
    EXPECT_FALSE(over.GetBytes("null", nullptr));
}

TEST(NetworkData, FedByteByByteAfterTheSignature)
{
    const Bytes bytes = FrameBytes("json", "bytes", "echo", "\x01\x02\x03");
    NetworkData oneByte;
    oneByte.ReceiveData(bytes.data(), 0, 1);
    EXPECT_TRUE(oneByte.IsFailed());

    NetworkData frame;
    int pos = frame.ReceiveData(bytes.data(), 0, 4);
    EXPECT_EQ(pos, 4);
    int end = 5;
    while (!frame.IsDone() && end <= int(bytes.size())) {
        const int before = pos;
        pos = frame.ReceiveData(bytes.data(), pos, end++);
        EXPECT_GE(pos, before);
        EXPECT_FALSE(frame.IsFailed());
    }
    EXPECT_TRUE(frame.IsDone());
    EXPECT_EQ(pos, int(bytes.size()));
    EXPECT_EQ(*frame.Buffer(), (Bytes{1, 2, 3}));

    test::LogCapture log;
    const Bytes more{9};
    EXPECT_EQ(frame.ReceiveData(more.data(), 0, 1), 0);
    EXPECT_TRUE(log.Contains("There is nothing to read..."));
}

struct Collected {
    std::vector<std::string> topics;
    std::vector<size_t> sizes;
    StreamFrameReader::FrameHandler Handler()
    {
        return [this](std::shared_ptr<NetworkData> f) {
            topics.push_back(f->Topic());
            sizes.push_back(f->Buffer() ? f->Buffer()->size() : 0);
        };
    }
};

TEST(StreamFrameReader, CarriesCutHeadersOverReads)
{
    Bytes stream = FrameBytes("json", "json", "first", "\"a\"");
    const Bytes second = FrameBytes("json", "json", "second", std::string(4000, 'x'));
    stream.insert(stream.end(), second.begin(), second.end());
    for (size_t chunk : {size_t(1), size_t(2), size_t(7), size_t(1500), stream.size()}) {
        StreamFrameReader reader;
        Collected got;
        for (size_t i = 0; i < stream.size(); i += chunk)
            EXPECT_TRUE(reader.Feed(stream.data() + i, int(std::min(chunk, stream.size() - i)), got.Handler()));
        EXPECT_EQ(got.topics, (std::vector<std::string>{"first", "second"})) << chunk;
        EXPECT_EQ(got.sizes, (std::vector<size_t>{3, 4000})) << chunk;
        EXPECT_EQ(reader.Pending(), 0u);
    }
}

TEST(StreamFrameReader, AFailedFrameDropsTheRestOfItsRead)
{
    StreamFrameReader reader;
    Collected got;
    Bytes bad = FrameBytes("json", "obj", std::string(1025, 't'), "");
    const Bytes good = FrameBytes("json", "obj", "ok", "");
    bad.insert(bad.end(), good.begin(), good.end());
    EXPECT_FALSE(reader.Feed(bad.data(), int(bad.size()), got.Handler()));
    EXPECT_TRUE(got.topics.empty());
    EXPECT_TRUE(reader.Feed(good.data(), int(good.size()), got.Handler()));
    EXPECT_EQ(got.topics, (std::vector<std::string>{"ok"}));
}

/// Valid frames with seeded random damage: cut, flipped, repeated, lengthened. Nothing crashes,
/// nothing reads out of bounds, and every frame ends done, failed, stuck or waiting.
TEST(StreamFrameReader, SurvivesMutatedFrames)
{
    RegisterLinkTypes();
    test::LogCapture log;
    Log::SetLevel(LogLevel::Error);
    std::mt19937 rng(20261229);
    const std::vector<Bytes> seeds = {
        FrameBytes(
            "json", "obj", "broadcast",
            R"({"_machineName":"m","_guid":"g","_msg":"KWB ARE YOU THERE?","_listenPort":5,"_isEditor":false,"_step":0})"),
        FrameBytes(
            "json", "obj", "dbn_request",
            R"({"_buffer":[34,104,34],"_error":"","_id":1,"_topic":"echo","_isDone":false,"_serializerData":"json"})"),
        FrameBytes("json", "json", "t", R"([[[[[[{"a":[1,2.5,"x",null,true]}]]]]]])"),
        FrameBytes("json", "bytes", "t", std::string(300, '\0')),
    };
    JsonSerializer serializer;
    const auto typeOf = [](const std::string& topic) -> const TypeInfo* {
        if (topic == "broadcast")
            return RegisteredType<Broadcaster::BroadcastData>();
        return topic == "dbn_request" ? RegisteredType<DebugNetwork::Data>() : nullptr;
    };
    int done = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes b = seeds[size_t(rng()) % seeds.size()];
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits && !b.empty(); ++e) {
            const size_t at = rng() % b.size();
            switch (rng() % 5) {
            case 0:
                b[at] = uint8_t(rng());
                break;
            case 1:
                b.resize(at);
                break;
            case 2:
                b.insert(b.begin() + long(at), b.begin(), b.begin() + long(std::min(at, size_t(40))));
                break;
            case 3:
                b.insert(b.begin() + long(at), size_t(rng() % 64), uint8_t('['));
                break;
            default:
                b[at] ^= 0x80;
                break;
            }
        }
        StreamFrameReader reader;
        for (size_t i = 0; i < b.size(); i += 1 + rng() % 700)
            reader.Feed(b.data() + i, int(std::min<size_t>(1 + rng() % 700, b.size() - i)),
                        [&](std::shared_ptr<NetworkData> f) {
                            ++done;
                            serializer.Deserialize(f->Buffer(), typeOf(f->Topic()), f->SerializerData());
                        });
    }
    EXPECT_GT(done, 100);
}

} // namespace
} // namespace zb
